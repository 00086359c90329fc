/*
 * Removes a named option and the value after it from an argument list in place.
 */
#include "clioptions.h"

bool TakeOption(QStringList &args, const QString &name, QString *value)
{
    const int at = args.indexOf(name);
    if (at < 0)
        return true;
    if (at + 1 >= args.size())
        return false;
    *value = args.takeAt(at + 1);
    args.removeAt(at);
    return true;
}

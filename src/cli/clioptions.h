#pragma once

#include <QStringList>

// Takes "`name` VALUE" out of `args` into `value`. False when the option is
// given without a value; `value` stays untouched when it is not given.
bool TakeOption(QStringList &args, const QString &name, QString *value);

/*
 * Shows a modal calendar and returns the picked day. Pick presets the calendar and runs it.
 * Button1Click stores the selected date in Chosen and accepts, whether reached by the button, by
 * activating a day or by Enter.
 */
#include "framedatechange.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

TFrameDateChange::TFrameDateChange(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FrameDateChange"));
    setWindowTitle(QStringLiteral("Datum wählen..."));
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Button1 = new QPushButton(QStringLiteral("&Datum übernehmen"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Calendar);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TFrameDateChange::Button1Click);
    connect(Calendar, &QCalendarWidget::activated, this, &TFrameDateChange::Button1Click);
}

std::optional<QDate> TFrameDateChange::Pick(QWidget *parent, const QDate &date)
{
    TFrameDateChange picker(parent);
    picker.Calendar->setSelectedDate(date);
    // Closing by the close button or by Escape leaves Chosen unset, so the result is empty.
    picker.exec();
    return picker.Chosen;
}

void TFrameDateChange::Button1Click()
{
    Chosen = Calendar->selectedDate();
    accept();
}

void TFrameDateChange::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter take the date instead of going to QDialog's default-button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Button1Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

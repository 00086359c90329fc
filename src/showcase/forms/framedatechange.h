#pragma once

#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QPushButton;

// The calendar date picker "Datum wählen...": a month calendar and
// "&Datum übernehmen". The chosen day goes to the caller; Enter takes it too.
class TFrameDateChange : public QDialog {
    Q_OBJECT
public:
    explicit TFrameDateChange(QWidget *parent = nullptr);

    // Shows the picker preset to `date`; the chosen day, or nothing when the
    // picker was closed without one.
    static std::optional<QDate> Pick(QWidget *parent, const QDate &date);

    QCalendarWidget *Calendar = nullptr;
    QPushButton *Button1 = nullptr;
    std::optional<QDate> Chosen;

public slots:
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

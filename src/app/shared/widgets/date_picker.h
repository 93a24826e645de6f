#pragma once

#include "shared/widgets/form_dialog.h"

#include <QCalendarWidget>

// The one calendar of every date field: Spanish month and day names, weeks from Monday, no week
// numbers, and a header of the month and year in the theme's own text colours. Weekends read like
// any other day; days outside the range or the month are shown dimmed.
class DatePicker : public QCalendarWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    // Days outside the range that may be chosen are drawn dimmed (Qt draws them as any other).
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void applyTheme();
    bool m_applying = false;
};

// A date chosen in a dialog: the title, the calendar, "Cancelar" and "Aceptar". `dateChosen`
// comes when the user accepts (also by a double click or Enter on a day).
//
//   auto *d = new DatePickerDialog(QStringLiteral("Fecha estimada"), this);
//   d->calendar()->setDateRange(hoy, hoy.addDays(365));
//   d->calendar()->setSelectedDate(fecha);
//   connect(d, &DatePickerDialog::dateChosen, this, &Page::_setFecha);
//   d->open();
class DatePickerDialog : public FormDialog {
    Q_OBJECT
public:
    explicit DatePickerDialog(const QString &title, QWidget *parent = nullptr);

    DatePicker *calendar() const { return m_calendar; }

signals:
    void dateChosen(const QDate &date);

private:
    DatePicker *m_calendar;
};

#include "shared/widgets/date_picker.h"

#include "core/theme/app_fonts.h"
#include "shared/widgets/calendar_grid_accessible.h"
#include "shared/widgets/quorv_theme.h"
#include "l10n/app_localizations.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

DatePicker::DatePicker(QWidget *parent) : QCalendarWidget(parent)
{
    // The grid's columns are read by weekday (see CalendarGridAccessible).
    static const bool grillaAccesible = (QAccessible::installFactory(&CalendarGridAccessible::factory), true);
    Q_UNUSED(grillaAccesible);
    setObjectName(QStringLiteral("datePicker"));
    // Spanish whatever the system's language; the region only for its own names, if any.
    QLocale locale(AppLocalizations::of().locale().name());
    if (locale.language() != QLocale::Spanish)
        locale = QLocale(QLocale::Spanish, QLocale::Spain);
    setLocale(locale);
    setFirstDayOfWeek(Qt::Monday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setGridVisible(false);
    setAccessibleName(QStringLiteral("Calendario"));
    if (auto *prev = findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth"))) {
        prev->setAccessibleName(QStringLiteral("Mes anterior"));
        prev->setToolTip(prev->accessibleName());
    }
    if (auto *next = findChild<QToolButton *>(QStringLiteral("qt_calendar_nextmonth"))) {
        next->setAccessibleName(QStringLiteral("Mes siguiente"));
        next->setToolTip(next->accessibleName());
    }
    if (auto *month = findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton")))
        month->setAccessibleName(QStringLiteral("Mes"));
    if (auto *year = findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")))
        year->setAccessibleName(QStringLiteral("Año"));
    // The day grid takes the focus on opening: without a name a reader announces a nameless table.
    if (auto *dias = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        dias->setAccessibleName(QStringLiteral("Días del mes"));
        // An accessibility event sent while the calendar built its grid settled Qt's own table
        // for it (the factory cannot tell a DatePicker's grid then): drop it, ours comes next.
        if (QAccessibleInterface *hecha = QAccessible::queryAccessibleInterface(dias);
            hecha && !dynamic_cast<CalendarGridAccessible *>(hecha))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(hecha));
    }
    applyTheme();
}

void DatePicker::changeEvent(QEvent *event)
{
    QCalendarWidget::changeEvent(event);
    if (!m_applying && (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange))
        applyTheme();
}

void DatePicker::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    if (date >= minimumDate() && date <= maximumDate()) {
        QCalendarWidget::paintCell(painter, rect, date);
        return;
    }
    painter->save();
    painter->setPen(QuorvTheme::current().colors.disabledText);
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, locale().toString(date.day()));
    painter->restore();
}

void DatePicker::applyTheme()
{
    m_applying = true;
    const ThemeColors &c = QuorvTheme::current().colors;
    // Qt paints weekends red and the header on the highlight colour; here every day reads in the
    // text colour and the day names in the secondary one, on the dialog's own background.
    QTextCharFormat day;
    day.setForeground(c.textPrimary);
    for (Qt::DayOfWeek d : {Qt::Monday, Qt::Tuesday, Qt::Wednesday, Qt::Thursday, Qt::Friday, Qt::Saturday, Qt::Sunday})
        setWeekdayTextFormat(d, day);
    QTextCharFormat header;
    header.setForeground(c.textSecondary);
    header.setBackground(c.dialogBackground);
    header.setFontWeight(QFont::DemiBold);
    setHeaderTextFormat(header);
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
        if (auto *b = findChild<QToolButton *>(QLatin1String(name))) {
            const bool prev = qstrcmp(name, "qt_calendar_prevmonth") == 0;
            b->setIcon(MaterialIcons::icon(prev ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                                           c.textPrimary, 24));
            b->setIconSize(QSize(24, 24));
        }
    }
    m_applying = false;
}

DatePickerDialog::DatePickerDialog(const QString &title, QWidget *parent)
    : FormDialog(title, parent), m_calendar(new DatePicker(this))
{
    contentLayout()->addWidget(m_calendar);
    addButtons(QStringLiteral("Aceptar"));
    connect(m_calendar, &QCalendarWidget::activated, this, &QDialog::accept);
    connect(this, &QDialog::accepted, this, [this] { emit dateChosen(m_calendar->selectedDate()); });
}

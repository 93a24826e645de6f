/*
 * Runs the shared widgets and dialogs through Qt Test on real windows and checks three sides of
 * them: what they report through their methods and signals, what they paint, read back from
 * grabbed pixels, and what an accessibility client is told. Test functions get their windows from
 * makeWindow(), or register or own their own, and cleanup() deletes the registered ones and puts
 * the light theme back, because the theme is state shared by the whole application. Functions with
 * a "_data" partner run once per row of its table and fetch the columns by name. Many steps depend
 * on order: events have to be processed before geometry or pixels are read, and a window has to be
 * active before focus is checked.
 */
#include "core/theme/color_contrast.h"
#include "shared/widgets/quorv_theme.h"
#include "shared/widgets/busy_button.h"
#include "shared/widgets/centered_page_column.h"
#include "shared/widgets/confirm_dialog.h"
#include "shared/widgets/date_picker.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/form_dialog.h"
#include "shared/widgets/icon_button.h"
#include "shared/widgets/leading_mark.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/message_bar_item.h"
#include "shared/widgets/section_card.h"
#include "shared/widgets/text_field.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <stdexcept>

namespace {

// Colours as painted: a style-sheet rule that does not reach the widget shows up here.
bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    // Compares channel by channel and leaves alpha out. With the default tolerance of 6, the red
    // 0xDC2626 (220, 38, 38) accepts red from 214 to 226 and green and blue from 32 to 44, enough
    // for small blending differences but not for another theme colour of clearly different hue.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// Renders the widget with its children into an image and reads one point of it. The point counts
// in image pixels, which match the widget's own coordinates at a device pixel ratio of 1. A point
// outside the image gives an invalid colour, so callers derive it from the widget's size or keep
// it close to the top left corner.
QColor pixel(QWidget *w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

// Turns a colour into its "#rrggbb" form, so that a failed pixel check prints what was painted
// instead of just "returned false".
QString describe(const QColor &c)
{
    return c.name();
}

} // namespace

// Qt Test calls the private slots by name through the meta-object: initTestCase() once at the
// start, cleanup() after each test function and data row, and a slot ending in "_data" before the
// test it is named after. Renaming a test without its partner therefore leaves it without its
// rows, and QFETCH then has nothing to read.
class TstUiKit : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void messageBarShowsTextInItsColour_data();
    void messageBarShowsTextInItsColour();
    void leadingMarkBecomesAnIcon_data();
    void leadingMarkBecomesAnIcon();
    void messageBarLeavesAfterItsDuration();
    void persistentBarStaysUntilClosed();
    void successBarClosesItselfAfterItsTime_data();
    void successBarClosesItselfAfterItsTime();
    void actionRunsCallbackAndClosesBar();
    void failingActionShowsErrorInsteadOfThrowing();
    void barsStackAndStayOnTop();
    void dialogKeepsItsButtonsAboveItsBars();

    void confirmDialogAnswers_data();
    void confirmDialogAnswers();
    void confirmDialogLooksDestructive();

    void textFieldShowsInlineError();
    void textFieldLabelFloats();
    void multiLineFieldValidates();
    void textFieldDropsHalvesOfCharacters_data();
    void textFieldDropsHalvesOfCharacters();

    void pageColumnWidthFollowsWindow_data();
    void pageColumnWidthFollowsWindow();
    void pageColumnUsesWindowWidthNotItsOwn();

    void busyButtonBlocksClicksAndKeepsName();
    void busyButtonKeepsTheFocusItHolds();
    void themeSwitchRestylesKit();
    void textStyleKeepsWhatThePageSetsAfterIt();

    void fieldsAreNamedByTheirLabel_data();
    void fieldsAreNamedByTheirLabel();
    void filterChipsAnswerKeyboardAndAccessibility_data();
    void filterChipsAnswerKeyboardAndAccessibility();
    void checkableButtonsActOnAccessibilityActions();
    void iconButtonIsNamedByItsTooltip();
    void datePickerSpeaksSpanishAndReads_data();
    void datePickerSpeaksSpanishAndReads();
    void datePickerNamesWhatTakesTheFocus();
    void datePickerHeadsItsColumnsByWeekday();
    void dropDownShowsOneIconInItsBox_data();
    void dropDownShowsOneIconInItsBox();
    void longListOpensUnderTheFieldInTheTheme_data();
    void longListOpensUnderTheFieldInTheTheme();

private:
    // Returns a shown top-level window that stays owned by the fixture; a test must not delete it,
    // since cleanup() will.
    QWidget *makeWindow(QSize size = {900, 600});
    // Owning list of the widgets to delete after a test, deleted from front to back. A widget that
    // has another entry as its parent must stand before that parent; otherwise the parent deletes
    // it first and the list then deletes it a second time.
    QList<QWidget *> m_windows;
};

void TstUiKit::initTestCase()
{
    // Gives the first test the same starting theme that cleanup() gives the ones after it.
    QuorvTheme::apply(QuorvTheme::lightTheme());
}

void TstUiKit::cleanup()
{
    // Runs after a failed test too. A failing QVERIFY or QCOMPARE returns from the test function
    // at once, so clean-up code at the end of a test would be skipped; registering widgets here
    // does not depend on how far the test came.
    qDeleteAll(m_windows);
    m_windows.clear();
    // Some tests switch to the dark theme and leave it on. Without this line the colours checked
    // by the next test would depend on the order of the tests.
    QuorvTheme::apply(QuorvTheme::lightTheme());
}

QWidget *TstUiKit::makeWindow(QSize size)
{
    auto *w = new QWidget;
    w->resize(size);
    w->show();
    m_windows.append(w);
    // Waits until the window is on screen, because geometry and focus are not settled before that.
    // A failure is just logged: QVERIFY returns without a value and so cannot be used in a
    // function that returns a pointer.
    if (!QTest::qWaitForWindowExposed(w))
        qWarning("window not exposed");
    return w;
}

void TstUiKit::messageBarShowsTextInItsColour_data()
{
    // The kind travels as an int and is cast back in the test. An invalid QColor() in "custom"
    // stands for no colour given, while "colour" is the one the bar has to report. The "own
    // colour" row keeps the default kind and still expects the kind name "custom", so giving a
    // colour changes what kind() answers.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QColor>("custom");
    QTest::addColumn<QString>("kindName");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("icon");
    const ThemeColors &c = QuorvTheme::lightTheme().colors;
    QTest::newRow("success green") << int(MessageBar::Kind::Success) << QColor() << "success" << QColor(0x10B981)
                                   << "check_circle";
    QTest::newRow("warning orange") << int(MessageBar::Kind::Warning) << QColor() << "warning" << c.barWarning
                                    << "warning_amber";
    QTest::newRow("failure red") << int(MessageBar::Kind::Error) << QColor() << "error" << QColor(0xDC2626)
                                 << "error_outline";
    // Without a kind of its own, the text's mark says which icon.
    QTest::newRow("theme default") << int(MessageBar::Kind::Default) << QColor() << "default" << c.messageBarBackground
                                   << "check_circle";
    QTest::newRow("own colour") << int(MessageBar::Kind::Default) << QColor(0xF59E0B) << "custom" << QColor(0xF59E0B)
                                << "check_circle";
}

void TstUiKit::messageBarShowsTextInItsColour()
{
    QFETCH(int, kind);
    QFETCH(QColor, custom);
    QFETCH(QString, kindName);
    QFETCH(QColor, colour);
    QFETCH(QString, icon);
    QWidget *window = makeWindow();
    auto *child = new QWidget(window);
    child->show();

    // The bar is asked for with a nested child, not with the window. It must still end up as a
    // child of the top-level window, and of(child) must find the same set of bars, so that a page
    // deep in the window can show one without knowing its window.
    MessageBarItem *bar = MessageBar::show(child, QStringLiteral("✅ Cliente creado exitosamente"),
                                           {.kind = MessageBar::Kind(kind), .color = custom});
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), window);
    QCOMPARE(MessageBar::of(child)->bars(), QList<MessageBarItem *>{bar});
    QVERIFY(bar->isVisible());
    // The mark is the kit icon beside the words; the words stay as they were.
    QCOMPARE(bar->text(), QStringLiteral("Cliente creado exitosamente"));
    QCOMPARE(bar->accessibleName(), bar->text());
    // The icon follows the kind before the mark: all rows pass the same text with a check mark,
    // yet the warning row expects "warning_amber" and the error row "error_outline". The rows with
    // the default kind take "check_circle" from the mark.
    QCOMPARE(bar->iconName(), icon);
    QCOMPARE(bar->kind(), kindName);
    QCOMPARE(bar->color(), colour);
    // Painted in that colour, or its nearest shade under white text, at the bottom centre.
    QCOMPARE(bar->fill(), kindName == QLatin1String("default") ? colour : QuorvTheme::fillUnderWhite(colour));
    // Samples 3 pixels below the top edge and 24 in from the left, where the plain fill has to
    // show. A change to the bar's corners or padding that moves content to this point breaks the
    // check although the fill is right.
    const QColor painted = pixel(bar, {24, 3});
    QVERIFY2(near(painted, bar->fill()), qPrintable(describe(painted)));
    // In the 600 pixel high window these two lines accept a bottom edge from 561 to 599. The
    // centre below is compared exactly: the window's rectangle runs from 0 to 899, so its centre
    // is 449.
    QVERIFY(bar->geometry().bottom() < window->height());
    QVERIFY(bar->geometry().bottom() > window->height() - 40);
    QCOMPARE(bar->geometry().center().x(), window->rect().center().x());
    // Neither "persistent" nor an action was asked for, and then the accessors give null instead
    // of a hidden button. Callers have to test the pointer before using it.
    QVERIFY(!bar->closeButton());
    QVERIFY(!bar->actionButton());
}

void TstUiKit::leadingMarkBecomesAnIcon_data()
{
    // "icon" is empty where the text has no mark, and the test reads that as the expected answer
    // of hasMark() and beginsWithMark() as well. "words" is the text without the mark and the
    // space after it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("words");
    QTest::newRow("check") << "✅ Usuario eliminado" << "check_circle" << "Usuario eliminado";
    QTest::newRow("plain check") << "✓ Modo scanner activado - Escanea un producto" << "check_circle"
                                 << "Modo scanner activado - Escanea un producto";
    // This sign is two code points, the warning sign and an invisible variation selector. Both
    // have to go: if just the sign were cut off, the words would begin with the selector. The
    // plain sign without a selector has its own row below.
    QTest::newRow("warning with its selector") << "⚠️ Código no encontrado: 7790001112223" << "warning_amber"
                                               << "Código no encontrado: 7790001112223";
    QTest::newRow("plain warning") << "⚠ Sin ganancia" << "warning_amber" << "Sin ganancia";
    QTest::newRow("cross") << "❌ Error al guardar la nota" << "cancel" << "Error al guardar la nota";
    QTest::newRow("wrench") << "🔧 Técnico" << "build" << "Técnico";
    QTest::newRow("books") << "📚 Últimos casos resueltos" << "menu_book" << "Últimos casos resueltos";
    // Digits after the mark belong to the text, so stripping has to stop after the mark and its
    // space: "☎ 099 123 456" becomes "099 123 456".
    QTest::newRow("telephone") << "☎ 099 123 456" << "phone" << "099 123 456";
    QTest::newRow("shield") << "🛡️ Sistema y Seguridad" << "shield" << "Sistema y Seguridad";
    QTest::newRow("words alone") << "Guardado" << "" << "Guardado";
    QTest::newRow("a question") << "¿Seguro?" << "" << "¿Seguro?";
}

void TstUiKit::leadingMarkBecomesAnIcon()
{
    QFETCH(QString, text);
    QFETCH(QString, icon);
    QFETCH(QString, words);
    // split() and beginsWithMark() have to agree on the same text, since one takes the mark off
    // and the other just looks for it. The words that split() leaves are checked again: "⚠ Sin
    // ganancia" gives "Sin ganancia", which must not count as beginning with a mark.
    const LeadingMark m = LeadingMark::split(text);
    QCOMPARE(m.icon, icon);
    QCOMPARE(m.text, words);
    QCOMPARE(m.hasMark(), !icon.isEmpty());
    QCOMPARE(LeadingMark::beginsWithMark(text), !icon.isEmpty());
    QVERIFY(!LeadingMark::beginsWithMark(m.text));
    // Marks without an icon of their own are found by the check too.
    for (const char *marcado : {"★ Óptima", "✨ Todo en orden", "➜ Campo"})
        QVERIFY2(LeadingMark::beginsWithMark(QString::fromUtf8(marcado)), marcado);
    // The opposite case: accented letters, quotes, currency signs, digits, an ellipsis, brackets
    // and a bullet are ordinary beginnings of a text. A check that took whatever is not a plain
    // Latin letter for a mark would fail here.
    for (const char *palabra : {"Ñandú", "“Cita”", "$ 300", "12 órdenes", "…más", "«Hola»", "(opcional)", "• Nombre"})
        QVERIFY2(!LeadingMark::beginsWithMark(QString::fromUtf8(palabra)), palabra);
}

void TstUiKit::messageBarLeavesAfterItsDuration()
{
    QWidget *window = makeWindow();
    MessageBarItem *bar = MessageBar::error(window, QStringLiteral("Error al cargar clientes"), 20);
    // Connecting after the bar is shown is early enough even with 20 ms: its timer can fire only
    // once the event loop runs, and that happens first inside wait(). The 2000 ms are an upper
    // limit, not a pause.
    QSignalSpy gone(bar, &MessageBarItem::dismissed);
    QVERIFY(gone.wait(2000));
    QVERIFY(MessageBar::of(window)->bars().isEmpty());
    // The bar leaves the list of bars as soon as it is dismissed, but the widget itself may be
    // destroyed a little later. This line therefore polls, while the list above is checked at
    // once.
    QTRY_VERIFY(window->findChildren<MessageBarItem *>().isEmpty());
}

void TstUiKit::persistentBarStaysUntilClosed()
{
    QWidget *window = makeWindow();
    MessageBarItem *stays = MessageBar::show(window, QStringLiteral("Clientes exportados: C:/x.csv"),
                                             {.durationMs = 10, .persistent = true});
    // Serves as a clock. Both bars have a duration of 10 ms, so once the brief one has gone, and
    // 50 ms more have passed, the other would have gone as well if "persistent" did not outrank
    // its duration.
    MessageBarItem *brief = MessageBar::show(window, QStringLiteral("breve"), {.durationMs = 10});
    QSignalSpy briefGone(brief, &MessageBarItem::dismissed);
    QVERIFY(briefGone.wait(2000));
    QTest::qWait(50);
    QCOMPARE(MessageBar::of(window)->bars(), QList<MessageBarItem *>{stays});
    QVERIFY(stays->isVisible());

    QToolButton *close = stays->closeButton();
    QVERIFY(close);
    QCOMPARE(close->accessibleName(), QStringLiteral("Cerrar"));
    QSignalSpy gone(stays, &MessageBarItem::dismissed);
    // mouseClick() delivers press and release before it returns, so the checks that follow without
    // waiting also require that the close button dismisses the bar directly and not after an
    // animation.
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(gone.count(), 1);
    QVERIFY(MessageBar::of(window)->bars().isEmpty());
}

// News of a finished job does not stand over the pages that follow: a success bar goes after its
// time also with an action, and also where a page asked it to stay.
void TstUiKit::successBarClosesItselfAfterItsTime_data()
{
    // The last row is the one that matters most: success together with "persistent" has to behave
    // like the other two, leaving after its time.
    QTest::addColumn<bool>("action");
    QTest::addColumn<bool>("persistent");
    QTest::newRow("plain") << false << false;
    QTest::newRow("with an action") << true << false;
    QTest::newRow("with an action, asked to stay") << true << true;
}

void TstUiKit::successBarClosesItselfAfterItsTime()
{
    QFETCH(bool, action);
    QFETCH(bool, persistent);
    QWidget *window = makeWindow();
    MessageBar::Options options{.kind = MessageBar::Kind::Success, .durationMs = 30, .persistent = persistent};
    if (action) {
        options.actionLabel = QStringLiteral("Ver ubicación");
        // The callback does nothing, but it is a real one, so the bar is built the way a page with
        // an action would build it. The action is not clicked in this test; the bar has to go by
        // its time alone.
        options.action = [] {};
    }
    MessageBarItem *bar = MessageBar::show(window, QStringLiteral("✅ Backup creado exitosamente"), options);
    QVERIFY(bar->isVisible());
    // No close button in any row, the persistent one included: persistentBarStaysUntilClosed()
    // finds one on a bar of the default kind, while a success bar leaves without help.
    QCOMPARE(bar->closeButton() != nullptr, false);
    QSignalSpy gone(bar, &MessageBarItem::dismissed);
    QVERIFY(gone.wait(2000));
    QVERIFY(MessageBar::of(window)->bars().isEmpty());
}

void TstUiKit::actionRunsCallbackAndClosesBar()
{
    QWidget *window = makeWindow();
    int runs = 0;
    // The bar is persistent, so its time cannot close it and the dismissal counted below comes
    // from the action button. The callback holds "runs" by reference and has to be called while
    // this function is still running; the click does that before it returns.
    MessageBarItem *bar = MessageBar::show(
        window, QStringLiteral("Clientes exportados"),
        {.persistent = true, .actionLabel = QStringLiteral("Abrir carpeta"), .action = [&] { ++runs; }});
    QPushButton *action = bar->actionButton();
    QVERIFY(action);
    QCOMPARE(action->text(), QStringLiteral("Abrir carpeta"));
    QCOMPARE(action->accessibleName(), QStringLiteral("Abrir carpeta"));
    QSignalSpy gone(bar, &MessageBarItem::dismissed);
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(runs, 1);
    QCOMPARE(gone.count(), 1);
    QVERIFY(MessageBar::of(window)->bars().isEmpty());
}

void TstUiKit::failingActionShowsErrorInsteadOfThrowing()
{
    QWidget *window = makeWindow();
    // The exception is thrown inside the click handling. Qt does not support exceptions passing
    // through its event delivery, so the bar has to catch it before it gets there.
    MessageBarItem *bar = MessageBar::show(
        window, QStringLiteral("Backup creado"),
        {.actionLabel = QStringLiteral("Ver ubicación"), .action = [] { throw std::runtime_error("sin acceso"); }});
    QTest::mouseClick(bar->actionButton(), Qt::LeftButton);
    // Fetched anew after the click: the bar that held the action is gone and an error bar stands
    // in its place. Exactly one is expected, so the old bar has to leave the list even though its
    // action failed.
    const QList<MessageBarItem *> bars = MessageBar::of(window)->bars();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->kind(), QStringLiteral("error"));
    // A standard exception is a fault: the bar says the one generic sentence, never its own text.
    QVERIFY2(bars.first()->text().contains(QStringLiteral("Ocurrió un error inesperado.")), qPrintable(bars.first()->text()));
    QVERIFY2(!bars.first()->text().contains(QStringLiteral("sin acceso")), qPrintable(bars.first()->text()));
}

void TstUiKit::barsStackAndStayOnTop()
{
    QWidget *window = makeWindow();
    QList<MessageBarItem *> shown;
    // One bar more than may stand at once. Showing the fourth has to push out the oldest, so the
    // list equals kMaxVisible and begins after the first message.
    for (int i = 1; i <= 4; ++i)
        shown.append(MessageBar::show(window, QStringLiteral("Mensaje %1").arg(i)));
    const QList<MessageBarItem *> bars = MessageBar::of(window)->bars();
    QCOMPARE(bars.size(), MessageBar::kMaxVisible);
    // Reads the pushed-out bar through its old pointer. It may be dismissed while the later bars
    // are shown but not deleted there, or this line would read freed memory.
    QVERIFY(shown.first()->isDismissed());
    QCOMPARE(bars.last(), shown.last());
    // Newer bars sit below older ones, without overlapping.
    for (int i = 1; i < bars.size(); ++i)
        QVERIFY(bars.at(i - 1)->geometry().bottom() < bars.at(i)->geometry().top());

    // A page added to the window afterwards must not cover the bars.
    auto *page = new QWidget(window);
    // Qt puts a new child above its siblings, so without a countermeasure this page, filled and as
    // large as the window, would hide the bars. The events processed below give the window the
    // chance to bring them to the front again.
    page->setAutoFillBackground(true);
    page->setGeometry(window->rect());
    page->show();
    QCoreApplication::processEvents();
    // childAt() returns the deepest visible child at the point, which may be a label inside the
    // bar. That is why an ancestor of the hit counts as well. The offset of 20 and 4 keeps the
    // point inside the bar but off its corner.
    QWidget *hit = window->childAt(bars.last()->geometry().topLeft() + QPoint(20, 4));
    QVERIFY(hit == bars.last() || bars.last()->isAncestorOf(hit));
}

void TstUiKit::confirmDialogAnswers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("answer");
    // Enter expects false like Escape and Cancelar. Of the four ways, just the click on the
    // confirming button may answer true, so a user who presses Return out of habit deletes
    // nothing.
    QTest::newRow("confirming button") << "confirm" << true;
    QTest::newRow("Cancelar") << "cancel" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("Enter") << "enter" << false;
}

void TstUiKit::confirmDialogAnswers()
{
    QFETCH(QString, how);
    QFETCH(bool, answer);
    QWidget *window = makeWindow();
    QString seenTitle;
    // Has to be queued before ask(), which does not return until the dialog is answered. The timer
    // fires in the dialog's own event loop, when the dialog is the active modal widget, and plays
    // the user's part from there. Capturing locals by reference works because ask() returns after
    // the callback has run.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ConfirmDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seenTitle = dialog->titleLabel()->text();
        if (how == QLatin1String("confirm"))
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::keyClick(dialog, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject(); // keep the test from hanging if the key did nothing
    });
    const bool result =
        ConfirmDialog::ask(window, QStringLiteral("Eliminar cliente"),
                           QStringLiteral("¿Confirmas que quieres eliminar este cliente?"), QStringLiteral("Eliminar"));
    // Shows that the callback really met the dialog. Three of the four rows expect false, an
    // answer that could also come from a dialog that was never seen.
    QCOMPARE(seenTitle, QStringLiteral("Eliminar cliente"));
    QCOMPARE(result, answer);
}

void TstUiKit::confirmDialogLooksDestructive()
{
    ConfirmDialog dialog(QStringLiteral("Eliminar equipo"), QStringLiteral("Esta acción no se puede deshacer."),
                         QStringLiteral("Eliminar"));
    // The dialog is opened with show() and not through ask(), so no nested event loop runs and the
    // test can look at the widgets and click them in a straight line.
    QSignalSpy answered(&dialog, &ConfirmDialog::answered);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancelar"));
    QCOMPARE(dialog.cancelButton()->accessibleName(), QStringLiteral("Cancelar"));
    QCOMPARE(dialog.confirmButton()->accessibleName(), QStringLiteral("Eliminar"));
    QCOMPARE(dialog.messageLabel()->text(), QStringLiteral("Esta acción no se puede deshacer."));
    QPushButton *confirm = dialog.confirmButton();
    // Six pixels in from the left at half height is the button's fill, beside its centred label.
    // The colour is compared as painted, so a style rule that is set but does not reach the button
    // is noticed.
    const QColor painted = pixel(confirm, {6, confirm->height() / 2});
    QVERIFY2(near(painted, QColor(0xDC2626)), qPrintable(describe(painted)));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The signal and confirmed() both carry the answer: the first for code that listens while the
    // dialog is open, the second for code that asks after it has closed.
    QCOMPARE(answered.count(), 1);
    QCOMPARE(answered.first().first().toBool(), true);
    QVERIFY(dialog.confirmed());
}

void TstUiKit::textFieldShowsInlineError()
{
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Nombre"), window);
    field->setHelperText(QStringLiteral("Tu nombre completo o el que prefieras"));
    // A validator returns the message to show, or an empty string for a valid value. This one
    // trims first, so a name of spaces alone counts as missing.
    field->setValidator([](const QString &v) {
        return v.trimmed().isEmpty() ? QStringLiteral("El nombre es obligatorio") : QString();
    });
    layout->addWidget(field);
    layout->addStretch(1);
    // Runs the pending layout. Before that the field has no final size, and the half height used
    // for the pixel checks would point at the wrong row.
    QCoreApplication::processEvents();

    QCOMPARE(field->lineEdit()->accessibleName(), QStringLiteral("Nombre"));
    QCOMPARE(field->messageLabel()->text(), QStringLiteral("Tu nombre completo o el que prefieras"));
    // Column 0 at half height lies on the left border, away from the rounded corners. The same
    // point is read again in the error state and after it, so the three colours can be compared.
    const QColor idleBorder = pixel(field->lineEdit(), {0, field->lineEdit()->height() / 2});
    // The idle border alone tells where the field is: the Part's slate in a shade that stands out
    // at 3 : 1 on the field's fill.
    QVERIFY2(near(idleBorder, QuorvTheme::current().colors.fieldBorder), qPrintable(describe(idleBorder)));
    // The slack of 0.05 accepts 2.95 where 3 is asked for. The check above already lets the
    // painted border differ from the theme's colour by up to 6 a channel, which moves the ratio
    // slightly.
    QVERIFY(ColorContrast::ratio(idleBorder, QuorvTheme::current().colors.fieldFill) >= ColorContrast::kLargeText - 0.05);

    // One failed validate() has to change several things together: the helper text gives way to
    // the error, the label's "fieldPart" property and colour change, the border turns red, and the
    // message becomes the editor's accessible description, so that a screen reader user learns of
    // it too.
    QVERIFY(!field->validate());
    QVERIFY(field->hasError());
    QVERIFY(field->messageLabel()->isVisible());
    QCOMPARE(field->messageLabel()->text(), QStringLiteral("El nombre es obligatorio"));
    QCOMPARE(field->messageLabel()->property("fieldPart").toString(), QStringLiteral("error"));
    QCOMPARE(field->lineEdit()->accessibleDescription(), QStringLiteral("El nombre es obligatorio"));
    const QColor errorBorder = pixel(field->lineEdit(), {0, field->lineEdit()->height() / 2});
    QVERIFY2(near(errorBorder, QColor(0xDC2626)), qPrintable(describe(errorBorder)));
    const QColor errorText = QuorvTheme::lightTheme().colors.error;
    QCOMPARE(field->messageLabel()->palette().color(QPalette::WindowText), errorText);

    QTest::keyClicks(field->lineEdit(), QStringLiteral("Ana"));
    QCOMPARE(field->text(), QStringLiteral("Ana"));
    // The error is checked again after a second validate(), not straight after typing, so the test
    // leaves open whether typing alone clears it. What it requires is that the helper text comes
    // back and was not lost when the error replaced it.
    QVERIFY(field->validate());
    QVERIFY(!field->hasError());
    QCOMPARE(field->messageLabel()->text(), QStringLiteral("Tu nombre completo o el que prefieras"));
    const QColor clearedBorder = pixel(field->lineEdit(), {0, field->lineEdit()->height() / 2});
    QVERIFY2(!near(clearedBorder, QColor(0xDC2626)), qPrintable(describe(clearedBorder)));

    // With neither a helper text nor an error the message label is hidden, not left as an empty
    // visible line.
    field->setHelperText(QString());
    QVERIFY(!field->messageLabel()->isVisible());
}

void TstUiKit::textFieldLabelFloats()
{
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Email"), window);
    field->setHint(QStringLiteral("cliente@ejemplo.com"));
    // A second place for the focus. The label floats when the field has the focus or holds text,
    // so the resting state can be tested only while something else has the focus.
    auto *other = new QLineEdit(window);
    layout->addWidget(field);
    layout->addWidget(other);
    // Keyboard focus belongs to the active window. Without this setFocus() would just be
    // remembered, and hasFocus() would stay false.
    window->activateWindow();
    other->setFocus();
    QCoreApplication::processEvents();

    // Resting inside the empty field, no hint; the label doubles as the placeholder.
    QVERIFY(!field->isLabelFloating());
    QVERIFY(field->lineEdit()->placeholderText().isEmpty());
    // Label and editor are compared in the coordinates of their parent, so this works as long as
    // they are siblings. A label whose top is below the editor's top lies inside the box; above
    // it, it floats.
    QVERIFY(field->labelWidget()->geometry().top() > field->lineEdit()->geometry().top());

    field->lineEdit()->setFocus();
    QTRY_VERIFY(field->lineEdit()->hasFocus());
    QVERIFY(field->isLabelFloating());
    QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("cliente@ejemplo.com"));
    QVERIFY(field->labelWidget()->geometry().top() < field->lineEdit()->geometry().top());

    other->setFocus();
    QTRY_VERIFY(!field->isLabelFloating());
    // Text set without the focus has to lift the label as well, otherwise it would lie over the
    // value.
    field->setText(QStringLiteral("ana@ejemplo.com"));
    QVERIFY(field->isLabelFloating());
}

void TstUiKit::multiLineFieldValidates()
{
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Problema reportado"), window, TextField::Mode::MultiLine);
    field->setValidator([](const QString &v) { return v.isEmpty() ? QStringLiteral("Campo requerido") : QString(); });
    layout->addWidget(field);
    // Which accessor is null depends on the mode: a multi-line field has a plainTextEdit() and no
    // lineEdit(). Code that works on both kinds has to ask for the right one.
    QVERIFY(field->plainTextEdit());
    QVERIFY(!field->lineEdit());
    QCOMPARE(field->plainTextEdit()->accessibleName(), QStringLiteral("Problema reportado"));
    QVERIFY(!field->validate());
    QCOMPARE(field->errorText(), QStringLiteral("Campo requerido"));
    QSignalSpy changed(field, &TextField::textChanged);
    field->setText(QStringLiteral("No enciende\nni carga"));
    // At least one, not exactly one: the number of signals for one change is left open, so
    // listeners must cope with repeated announcements of the same text.
    QVERIFY(changed.count() >= 1);
    QVERIFY(field->validate());
    QCOMPARE(field->text(), QStringLiteral("No enciende\nni carga"));
}

// A surrogate without its partner (half of a character, as a paste of damaged text brings) is no
// character: it leaves the field as it comes in, so that what the field shows is what is stored
// (it used to be stored as "?"). Whole characters outside the basic plane stay.
void TstUiKit::textFieldDropsHalvesOfCharacters_data()
{
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // Counted in UTF-16 units, as Qt's cursors count. "José" puts it at 4. In the last row the
    // first character takes 2 units, " y " takes 3 and the wrench 2, so it stands at 7.
    QTest::addColumn<int>("cursor");
    // The two halves of one character, U+1F600, each held in a string of its own. In the order
    // high, low they form that character; alone or in reverse order they form none.
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    for (const bool multi : {false, true}) {
        const char *kind = multi ? "multi-line: " : "single line: ";
        QTest::addRow("%shigh half first", kind) << multi << QString() << high + u"x"_qs << u"x"_qs << 1;
        QTest::addRow("%slow half inside", kind) << multi << QString() << u"Jos"_qs + low + u"é"_qs << u"José"_qs << 4;
        QTest::addRow("%shalf at the end, pasted into a text", kind)
            << multi << u"Ana"_qs << u" Gil"_qs + high << u"Ana Gil"_qs << 7;
        // Both units are present but in the wrong order, so neither has a partner and both go.
        // This tells a check for real pairs from one that merely counts as many high as low
        // halves.
        QTest::addRow("%shalves the wrong way round", kind) << multi << QString() << low + high << QString() << 0;
        QTest::addRow("%swhole characters stay", kind)
            << multi << QString() << high + low + u" y \U0001F527"_qs << high + low + u" y \U0001F527"_qs << 7;
    }
}

void TstUiKit::textFieldDropsHalvesOfCharacters()
{
    QFETCH(bool, multiLine);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Nombre"), window,
                                multiLine ? TextField::Mode::MultiLine : TextField::Mode::SingleLine);
    layout->addWidget(field);
    window->show();
    field->setText(before);
    QSignalSpy changed(field, &TextField::textChanged);
    // As a paste does: inserted at the cursor, at the end of what was there.
    if (multiLine) {
        // Moves to the end first, which matters in the row that starts with "Ana": inserted at the
        // start, " Gil" would give " GilAna" instead of "Ana Gil".
        field->plainTextEdit()->moveCursor(QTextCursor::End);
        field->plainTextEdit()->insertPlainText(pasted);
    } else {
        field->lineEdit()->end(false);
        field->lineEdit()->insert(pasted);
    }
    QCOMPARE(field->text(), shown);
    // A signal is required even in the row where nothing remains of the paste. Each announcement
    // must already carry the cleaned text: a listener that stores what it hears would otherwise
    // keep a half character for a moment before the correction.
    QVERIFY(!changed.isEmpty());
    for (const QList<QVariant> &announced : std::as_const(changed))
        QCOMPARE(announced.first().toString(), shown);
    QCOMPARE(multiLine ? field->plainTextEdit()->textCursor().position() : field->lineEdit()->cursorPosition(), cursor);
    // Set from code, the same.
    field->setText(pasted);
    // setText() replaces the earlier text, so just the pasted part is expected. For "Ana" and "
    // Gil" with a stray half, "shown" is "Ana Gil" and mid(3) leaves " Gil"; with an empty
    // "before" it is the whole of "shown".
    QCOMPARE(field->text(), shown.mid(before.size()));
}

void TstUiKit::pageColumnWidthFollowsWindow_data()
{
    // Three ranges of window width: above 1024 the column is 600 wide, from 601 to 1024 it is 500,
    // and up to 600 it takes the full width. The rows sit on both sides of each limit, since 1024
    // and 600 themselves belong to the lower range.
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("columnWidth");
    QTest::newRow("wide") << 1600 << 600;
    QTest::newRow("just over 1024") << 1025 << 600;
    QTest::newRow("exactly 1024") << 1024 << 500;
    QTest::newRow("medium") << 800 << 500;
    QTest::newRow("just over 600") << 601 << 500;
    QTest::newRow("exactly 600") << 600 << 600;
    QTest::newRow("narrow") << 420 << 420;
}

void TstUiKit::pageColumnWidthFollowsWindow()
{
    QFETCH(int, windowWidth);
    QFETCH(int, columnWidth);
    auto *page = new CenteredPageColumn;
    // This page is a window of its own, not made by makeWindow(), so it is registered at once; a
    // check that fails further down then still leaves it to cleanup().
    m_windows.append(page);
    page->columnLayout()->addWidget(new QLabel(QStringLiteral("Ingresá tu PIN de acceso")));
    // Starts at a width that no row uses, so each row really resizes the page after it was shown
    // and the result comes from that and not from the first layout.
    page->resize(1300, 500);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page));
    // Driven by resizing, as a user drags the window edge.
    page->resize(windowWidth, 500);
    QCoreApplication::processEvents();
    QCOMPARE(page->columnWidth(), columnWidth);
    // Centred.
    const QRect inViewport(page->column()->mapTo(page->viewport(), QPoint(0, 0)), page->column()->size());
    // The column sits inside a scrolling area, hence the mapping into the viewport above. One
    // pixel of difference is allowed, because an odd remainder cannot be split evenly.
    QVERIFY(qAbs(inViewport.center().x() - page->viewport()->rect().center().x()) <= 1);
}

void TstUiKit::pageColumnUsesWindowWidthNotItsOwn()
{
    // Beside a side bar: the window is wide, the page area narrower than the column limit.
    QWidget *window = makeWindow({1300, 600});
    // Margins are set to 0 so that the side bar and the page share the full 1300 pixels apart from
    // the layout's spacing. With a side bar of 260 the page gets at most 1040.
    auto *row = new QHBoxLayout(window);
    row->setContentsMargins(0, 0, 0, 0);
    auto *side = new QWidget(window);
    side->setFixedWidth(260);
    row->addWidget(side);
    auto *page = new CenteredPageColumn(window);
    row->addWidget(page, 1);
    QCoreApplication::processEvents();
    QCOMPARE(page->columnWidth(), 600);

    // Now at most 400 pixels are left for the page while the window is still 1300 wide. The
    // window's width still sets the limit of 600, but the column has to give way to the room it
    // has instead of running out of view.
    side->setFixedWidth(900);
    QCoreApplication::processEvents();
    QCOMPARE(page->columnWidth(), page->viewport()->width());
    QVERIFY(page->columnWidth() < 600);
}

void TstUiKit::busyButtonBlocksClicksAndKeepsName()
{
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *button = new BusyButton(QStringLiteral("Guardar"), ButtonVariant::Filled, window);
    layout->addWidget(button);
    layout->addStretch(1);
    QCoreApplication::processEvents();
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Kept to check that the button does not change size while busy, which would make the widgets
    // around it jump.
    const QSize before = button->size();

    button->setBusy(true);
    QVERIFY(button->isBusy());
    // Here the button does not hold the focus, and then busy means disabled. The focused case
    // works differently and is covered by busyButtonKeepsTheFocusItHolds().
    QVERIFY(!button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    // Whatever the button shows while it works, a screen reader still has to find it under its own
    // name.
    QCOMPARE(button->accessibleName(), QStringLiteral("Guardar"));
    QCOMPARE(button->size(), before);
    // Still the primary fill while it works.
    const QColor painted = pixel(button, {6, button->height() / 2});
    QVERIFY2(near(painted, QuorvTheme::current().colors.primaryFill), qPrintable(describe(painted)));

    button->setBusy(false);
    QVERIFY(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

// A screen reader announces every focus change: the save button a keyboard user pressed keeps
// the focus while it works (not passed on to the next field), and still ignores presses.
void TstUiKit::busyButtonKeepsTheFocusItHolds()
{
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new QLineEdit(window);
    auto *button = new BusyButton(QStringLiteral("Guardar"), ButtonVariant::Filled, window);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addStretch(1);
    QCoreApplication::processEvents();
    window->activateWindow();
    // focusWidget() is null while no window of the application is active, so the focus checks
    // below would mean nothing without this wait.
    QVERIFY(QTest::qWaitForWindowActive(window));
    button->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), button);
    QSignalSpy clicks(button, &QPushButton::clicked);
    int cambios = 0;
    // Context object of the connection. qApp outlives this test, and deleting the window in
    // cleanup() changes the focus again. "escucha" is declared after the counter and so destroyed
    // before it, which cuts the connection while the counter still exists; the lambda cannot write
    // to a dead local.
    QObject escucha;
    connect(qApp, &QApplication::focusChanged, &escucha, [&cambios] { ++cambios; });

    // Qt takes the focus away from a widget that gets disabled, so a button that holds it cannot
    // simply be disabled when it turns busy. Counting focus changes also catches a focus that
    // leaves and comes straight back, which a reader would announce.
    button->setBusy(true);
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(cambios, 0);
    // The three keys that may press a button, and then the mouse: each must be swallowed by the
    // busy state itself, as the focus stays here.
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(button, key);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    // Tab still moves on.
    QTest::keyClick(button, Qt::Key_Backtab);
    // Back-tab reaches the line edit because it was created just before the button, and Qt's tab
    // order follows the order of creation. Swallowing keys while busy must not trap the keyboard
    // user here.
    QCOMPARE(QApplication::focusWidget(), field);

    button->setBusy(false);
    QVERIFY(button->isEnabled());
    // The focus was moved to the field, so it is put back before the key is sent. The count of 1
    // also shows that no press made while busy was saved up and delivered afterwards.
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
}

void TstUiKit::themeSwitchRestylesKit()
{
    QWidget *window = makeWindow({700, 400});
    auto *layout = new QVBoxLayout(window);
    auto *card = new SectionCard(QStringLiteral("Datos del taller"), window);
    auto *field = new TextField(QStringLiteral("Nombre del taller"), card);
    card->contentLayout()->addWidget(field);
    layout->addWidget(card);
    QCoreApplication::processEvents();
    QCOMPARE(card->titleLabel()->text(), QStringLiteral("Datos del taller"));

    // Six pixels above the card's lower edge, in the middle, lies below the field and shows the
    // card's own surface.
    const QPoint inside(card->width() / 2, card->height() - 6);
    QVERIFY(near(pixel(card, inside), QColor(Qt::white)));
    // The widgets built under the light theme are kept. The switch has to reach existing ones,
    // through their style and palettes, without the page building them again.
    QuorvTheme::apply(QuorvTheme::darkTheme());
    QCoreApplication::processEvents();
    const QColor dark = pixel(card, inside);
    QVERIFY2(near(dark, QColor(0x1E1E1E)), qPrintable(describe(dark)));
    // The label and the application palette are checked as well as the card, because a switch that
    // reached just the painted surfaces would leave dark text on a dark card.
    QCOMPARE(field->labelWidget()->palette().color(QPalette::WindowText), QColor(0xA1A1AA));
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0x0F0F0F));
}

void TstUiKit::textStyleKeepsWhatThePageSetsAfterIt()
{
    // A page styles a label and then gives it a font of its own (an italic "none yet", a
    // fixed-width phrase): both hold once it is shown, and a style set on a label on screen takes
    // effect at once.
    QWidget *window = makeWindow({400, 200});
    auto *layout = new QVBoxLayout(window);
    auto *plain = new QLabel(QStringLiteral("Sin diagnóstico aún"), window);
    QuorvTheme::setTextStyle(plain, TextRole::BodyMedium);
    QuorvTheme::setTone(plain, QStringLiteral("muted"));
    auto *own = new QLabel(QStringLiteral("Sin diagnóstico aún"), window);
    QuorvTheme::setTextStyle(own, TextRole::BodyMedium);
    QuorvTheme::setTone(own, QStringLiteral("muted"));
    // Taken after the text style is set, so the copy already has the style's size and adds just
    // the slant. Taken before, it would carry the default size back and undo the style.
    QFont italic = own->font();
    italic.setItalic(true);
    own->setFont(italic);
    layout->addWidget(plain);
    layout->addWidget(own);
    QCoreApplication::processEvents();
    // The italic has to survive the moment the window shows and styles its labels. "plain" is the
    // control: same style and tone but no font of its own, so size and colour must match and the
    // slant must not.
    QVERIFY(own->font().italic());
    QVERIFY(!plain->font().italic());
    QCOMPARE(own->font().pixelSize(), plain->font().pixelSize());
    QCOMPARE(own->palette().color(QPalette::WindowText), plain->palette().color(QPalette::WindowText));

    const int body = plain->font().pixelSize();
    // No events are processed between this call and the check, so the new role has to change the
    // font during the call on a label that is already visible.
    QuorvTheme::setTextStyle(plain, TextRole::HeadlineLarge);
    QVERIFY2(plain->font().pixelSize() > body, qPrintable(QString::number(plain->font().pixelSize())));
}

void TstUiKit::fieldsAreNamedByTheirLabel_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("label");
    QTest::newRow("text field") << "line" << "Nombre";
    QTest::newRow("several lines") << "lines" << "Problema reportado";
    QTest::newRow("drop-down") << "dropdown" << "Rol";
    QTest::newRow("PIN field") << "pin" << "PIN de acceso";
    QTest::newRow("check box") << "check" << "Sin límite";
}

void TstUiKit::fieldsAreNamedByTheirLabel()
{
    // What a screen reader announces for each kind of field is its label, not its value; a
    // drop-down tells its label and its entry apart.
    QFETCH(QString, kind);
    QFETCH(QString, label);
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    // The widget that takes the input, which is what a reader meets. For the composed field this
    // is the inner editor and not the TextField around it.
    QWidget *editor = nullptr;
    if (kind == QLatin1String("check")) {
        auto *box = new QCheckBox(label, window);
        layout->addWidget(box);
        editor = box;
    } else {
        // A PIN field has no mode of its own: it is a single-line field whose editor hides the
        // text, set up further below.
        const TextField::Mode mode = kind == QLatin1String("lines")      ? TextField::Mode::MultiLine
                                     : kind == QLatin1String("dropdown") ? TextField::Mode::DropDown
                                                                         : TextField::Mode::SingleLine;
        auto *field = new TextField(label, window, mode);
        layout->addWidget(field);
        if (field->comboBox()) {
            // Every kind built from a TextField is given a value. With an empty one, a name
            // wrongly taken from the value would look like a missing name and not like a wrong
            // one.
            field->comboBox()->addItems({QStringLiteral("Atención"), QStringLiteral("Técnico")});
            field->comboBox()->setCurrentIndex(0);
        } else if (kind == QLatin1String("pin")) {
            field->lineEdit()->setEchoMode(QLineEdit::Password);
            field->setText(QStringLiteral("1234"));
        } else {
            field->setText(QStringLiteral("Ana"));
        }
        editor = field->editor();
    }
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(editor);
    QVERIFY(iface);
    if (kind != QLatin1String("dropdown")) {
        QCOMPARE(iface->text(QAccessible::Name), label);
    } else {
        // Both the label and the entry reach the bus, for the entry chosen before anybody looked
        // and after a change: the entry is the value and its list marks it; on Linux, whose bridge
        // reads a drop-down's entry from its name, the name is the entry and the label comes as the
        // labelled-by relation.
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        // Collects the names of the widgets that act as this editor's label. The comparison with a
        // one-element list rules out both a missing label and one reported twice.
        QStringList etiquetas;
        for (const auto &[rel, tipo] : iface->relations(QAccessible::Label))
            etiquetas << rel->text(QAccessible::Name);
        QCOMPARE(etiquetas, QStringList{label});
        auto *combo = static_cast<QComboBox *>(editor);
        // Entry 0 was already chosen before the accessible interface was asked for, entry 1 is a
        // change after that. Together they catch a value that is read once and then kept.
        for (int entrada : {0, 1}) {
            combo->setCurrentIndex(entrada);
            const QString valor = combo->itemText(entrada);
            QCOMPARE(iface->text(QAccessible::Value), valor);
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
            QCOMPARE(iface->text(QAccessible::Name), valor);
#else
            QCOMPARE(iface->text(QAccessible::Name), label);
#endif
            // The first child is the drop-down's list. It has to mark exactly one cell as
            // selected, the one that belongs to the current entry, even though the list has not
            // been opened.
            QAccessibleTableInterface *lista = iface->child(0)->tableInterface();
            QVERIFY(lista);
            QCOMPARE(lista->selectedCellCount(), 1);
            QCOMPARE(lista->selectedCells().constFirst()->text(QAccessible::Name), valor);
        }
    }
    // The value of a password field is open to any accessibility client, so it must not contain
    // the digits. What it gives instead is left open.
    if (kind == QLatin1String("pin"))
        QVERIFY(!iface->text(QAccessible::Value).contains(QStringLiteral("1234")));
}

void TstUiKit::filterChipsAnswerKeyboardAndAccessibility_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("mouse") << "mouse";
    QTest::newRow("space") << "space";
    QTest::newRow("enter") << "enter";
    QTest::newRow("accessibility toggle") << "toggle";
    QTest::newRow("accessibility press") << "press";
}

void TstUiKit::filterChipsAnswerKeyboardAndAccessibility()
{
    // "Stock bajo" chosen by each way a user has: the page hears it and the chip shows it.
    QFETCH(QString, how);
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *chips = new FilterChips(window);
    chips->addChip(QStringLiteral("Todos"), QColor(0x3B82F6));
    chips->addChip(QStringLiteral("Stock bajo"), QColor(0xF59E0B));
    chips->addChip(QStringLiteral("Sin stock"), QColor(0xEF4444));
    chips->setSelected(0);
    // Connected the way a page does it: a click is reported, and the page's answer sets the
    // selection. It is connected before the spy, and Qt calls receivers in the order of
    // connection, so the selection has been made by the time the spy counts the signal.
    connect(chips, &FilterChips::chipClicked, chips, &FilterChips::setSelected);
    layout->addWidget(chips);
    layout->addStretch(1);
    QCoreApplication::processEvents();
    QSignalSpy spy(chips, &FilterChips::chipClicked);
    Chip *bajo = chips->chip(1);
    QVERIFY(bajo);
    if (how == QLatin1String("mouse")) {
        QTest::mouseClick(bajo, Qt::LeftButton, {}, bajo->rect().center());
    } else if (how == QLatin1String("space") || how == QLatin1String("enter")) {
        bajo->setFocus();
        QTest::keyClick(bajo, how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return);
    } else {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(bajo);
        QVERIFY(iface && iface->actionInterface());
        // Both actions have to be offered, as clients differ in which one they use on a checkable
        // widget. The action's name is looked up in actionNames() first, since doAction() reports
        // nothing when it does not know the name.
        const QString action = how == QLatin1String("toggle") ? QAccessibleActionInterface::toggleAction()
                                                              : QAccessibleActionInterface::pressAction();
        QVERIFY(iface->actionInterface()->actionNames().contains(action));
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Stock bajo"));
        iface->actionInterface()->doAction(action);
    }
    // Polls, because an accessibility action may click a moment later, as Qt's animateClick()
    // does. Mouse and keys pass at the first look. Exactly one signal is asked for, so a way that
    // presses and toggles at once would fail.
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toInt(), 1);
    QVERIFY(bajo->isChecked());
    // Chip 0 was selected at the start. Choosing another one has to release it, since the row
    // holds one selection.
    QVERIFY(!chips->chip(0)->isChecked());
    QVERIFY(QAccessible::queryAccessibleInterface(bajo)->state().checked);
}

void TstUiKit::checkableButtonsActOnAccessibilityActions()
{
    // A radio button whose page listens to its click (the technician filter) and a check box.
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *todos = new QRadioButton(QStringLiteral("Todos los técnicos"), window);
    auto *ana = new QRadioButton(QStringLiteral("Ana"), window);
    auto *grupo = new QButtonGroup(window);
    grupo->addButton(todos);
    grupo->addButton(ana);
    todos->setChecked(true);
    auto *caja = new QCheckBox(QStringLiteral("Mostrar inactivos"), window);
    layout->addWidget(todos);
    layout->addWidget(ana);
    layout->addWidget(caja);
    // Listens for clicked and not for toggled. Changing a button's state from code does not emit
    // clicked, so an action that just set the state would look right on screen while the page
    // heard nothing.
    QSignalSpy elegido(ana, &QRadioButton::clicked);
    QSignalSpy marcada(caja, &QCheckBox::clicked);
    QAccessibleInterface *radio = QAccessible::queryAccessibleInterface(ana);
    QCOMPARE(radio->role(), QAccessible::RadioButton);
    radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(elegido.count(), 1);
    QVERIFY(ana->isChecked());
    QVERIFY(!todos->isChecked());
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(caja);
    QCOMPARE(box->role(), QAccessible::CheckBox);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Mostrar inactivos"));
    box->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(marcada.count(), 1);
    QVERIFY(caja->isChecked());
    QVERIFY(box->state().checked);
}

void TstUiKit::iconButtonIsNamedByItsTooltip()
{
    QWidget *window = makeWindow();
    // The button has just an icon and this one text, and no accessible name is set here. The name
    // a reader hears therefore has to be derived by the button itself.
    auto *boton = new IconButton(QStringLiteral("refresh"), QStringLiteral("Actualizar"), window);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(boton);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Actualizar"));
    QSignalSpy clics(boton, &QToolButton::clicked);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clics.count(), 1);
}

void TstUiKit::datePickerSpeaksSpanishAndReads_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TstUiKit::datePickerSpeaksSpanishAndReads()
{
    // The one calendar: Spanish names, Monday first, no week numbers, and a header whose month and
    // year read on it (not grey on teal).
    QFETCH(bool, dark);
    const Theme &t = dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
    // Applied before the dialog is built, so the calendar takes its text formats from the theme
    // under test.
    QuorvTheme::apply(t);
    DatePickerDialog dialog(QStringLiteral("Fecha estimada"));
    DatePicker *cal = dialog.calendar();
    cal->setSelectedDate(QDate(2025, 12, 10));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(cal->firstDayOfWeek(), Qt::Monday);
    QCOMPARE(cal->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    // Object names that QCalendarWidget gives to its inner parts. They are not part of its
    // documented interface, so the pointers are checked before use.
    auto *mes = cal->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    QVERIFY(mes);
    QCOMPARE(mes->text(), QStringLiteral("diciembre"));
    auto *vista = cal->findChild<QTableView *>();
    QVERIFY(vista);
    QStringList dias;
    // Row 0 of the calendar's model holds the weekday names and the weeks begin below it. Column 0
    // is the first day of the week because the week numbers, which would take a column, are
    // switched off.
    for (int c = 0; c < 7; ++c)
        dias << vista->model()->data(vista->model()->index(0, c)).toString();
    QCOMPARE(dias, (QStringList{"lun", "mar", "mié", "jue", "vie", "sáb", "dom"}));
    // The month over the navigation bar and a weekend day over the grid read at 4.5 : 1.
    auto *barra = cal->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    QVERIFY(barra);
    // Scaled back to the size of the widget, because a grab on a high-density screen has more
    // pixels than the widget has units. After that the button's geometry can be used directly as
    // image coordinates.
    const QImage imagen = barra->grab().toImage().scaled(barra->size());
    const QColor fondo = imagen.pixelColor(2, 2);
    // Looks for the best contrast between any pixel of the button and the bar's background.
    // Smoothed letters consist mostly of mixed shades, so a single point or an average would say
    // little; the core of a stroke shows the text colour. It starts at 1.0, the ratio of two equal
    // colours.
    double mejor = 1.0;
    const QRect r = mes->geometry();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            mejor = std::max(mejor, ColorContrast::ratio(imagen.pixelColor(x, y), fondo));
    QVERIFY2(mejor >= ColorContrast::kNormalText, qPrintable(QString::number(mejor)));
    const QColor sabado = cal->weekdayTextFormat(Qt::Saturday).foreground().color();
    QVERIFY(ColorContrast::ratio(sabado, t.colors.dialogBackground) >= ColorContrast::kNormalText);
    QVERIFY(ColorContrast::ratio(cal->headerTextFormat().foreground().color(), t.colors.dialogBackground) >=
            ColorContrast::kNormalText);
    QSignalSpy elegida(&dialog, &DatePickerDialog::dateChosen);
    // Confirms the date set from code, without any click in the grid: the dialog has to report the
    // calendar's selection and not just a day the user has touched.
    dialog.confirmButton()->click();
    QCOMPARE(elegida.count(), 1);
    QCOMPARE(elegida.first().first().toDate(), QDate(2025, 12, 10));
}

void TstUiKit::datePickerNamesWhatTakesTheFocus()
{
    // A reader names each stop of the calendar dialog in Spanish: the day grid that takes the focus
    // on opening, the month and year buttons, the arrows, the dialog's own buttons.
    DatePickerDialog dialog(QStringLiteral("Desde"));
    dialog.calendar()->setSelectedDate(QDate(2025, 12, 16));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QStringList sinNombre;
    QStringList paradas;
    for (QWidget *w : dialog.findChildren<QWidget *>()) {
        // Keeps the widgets a keyboard user can stop at. Those without a focus policy, hidden
        // ones, and those that hand the focus on to a proxy are no stops of their own.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dialog) || w->focusProxy())
            continue;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY(iface);
        const QString nombre = iface->text(QAccessible::Name);
        paradas << nombre;
        // Unnamed stops are collected and not failed one by one, so a single run lists them all by
        // class and object name.
        if (nombre.trimmed().isEmpty())
            sinNombre << QString::fromLatin1(w->metaObject()->className()) + u'/' + w->objectName();
    }
    QVERIFY2(sinNombre.isEmpty(), qPrintable(sinNombre.join(QStringLiteral(", "))));
    auto *vista = dialog.calendar()->findChild<QTableView *>();
    QVERIFY(vista);
    // Guards the loop itself: if the day grid had been filtered out, an unnamed grid would go
    // unnoticed.
    QVERIFY(paradas.contains(QAccessible::queryAccessibleInterface(vista)->text(QAccessible::Name)));
    QCOMPARE(QApplication::focusWidget(), vista);
}

void TstUiKit::datePickerHeadsItsColumnsByWeekday()
{
    // A reader moving over the days hears each one's weekday as its column's header, not the
    // column's number ("3").
    DatePickerDialog dialog(QStringLiteral("Desde"));
    dialog.calendar()->setSelectedDate(QDate(2025, 3, 12)); // a Wednesday
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *vista = dialog.calendar()->findChild<QTableView *>();
    QVERIFY(vista);
    QTRY_COMPARE(QApplication::focusWidget(), vista);
    QAccessibleInterface *tabla = QAccessible::queryAccessibleInterface(vista);
    QVERIFY(tabla && tabla->tableInterface());
    QCOMPARE(tabla->role(), QAccessible::Table);
    QStringList columnas;
    for (int c = 0; c < tabla->tableInterface()->columnCount(); ++c)
        columnas << tabla->tableInterface()->columnDescription(c);
    QCOMPARE(columnas, (QStringList{"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"}));

    // The day with the focus, as a reader gets it. It must be a table cell, otherwise it could not
    // name its column header.
    QAccessibleInterface *dia = tabla->focusChild();
    QVERIFY(dia && dia->tableCellInterface());
    QCOMPARE(dia->text(QAccessible::Name), QStringLiteral("12"));
    QVERIFY(dia->state().selected);
    QVERIFY(dia->state().focused);
    const QList<QAccessibleInterface *> cabeceras = dia->tableCellInterface()->columnHeaderCells();
    QCOMPARE(cabeceras.size(), 1);
    QCOMPARE(cabeceras.first()->role(), QAccessible::ColumnHeader);
    QCOMPARE(cabeceras.first()->text(QAccessible::Name), QStringLiteral("miércoles"));
    // The links have to agree in both directions: the cell names its table, and the index the
    // table gives for the cell leads back to the very same interface. A new object for each
    // request would fail the comparison of pointers.
    QCOMPARE(dia->tableCellInterface()->table(), tabla);
    QCOMPARE(tabla->indexOfChild(dia) >= 0, true);
    QCOMPARE(tabla->child(tabla->indexOfChild(dia)), dia);
    // A cell of the table is the day shown there; the first column of a week is a Monday.
    QAccessibleInterface *celda = tabla->tableInterface()->cellAt(dia->tableCellInterface()->rowIndex(), 0);
    QVERIFY(celda);
    QCOMPARE(celda->text(QAccessible::Name), QStringLiteral("10"));
    // Each day also tells its whole date, the days of the months around the one shown included.
    QCOMPARE(dia->text(QAccessible::Description), QStringLiteral("miércoles 12 de marzo de 2025"));
    // March 2025 begins on a Saturday, so with Monday first the grid starts on 24 February. Row 5
    // begins 35 days later, on 31 March, and its column 6 is Sunday 6 April. Rows and columns
    // count days here, without the header.
    QCOMPARE(tabla->tableInterface()->cellAt(0, 0)->text(QAccessible::Description),
             QStringLiteral("lunes 24 de febrero de 2025"));
    QCOMPARE(tabla->tableInterface()->cellAt(5, 6)->text(QAccessible::Description),
             QStringLiteral("domingo 6 de abril de 2025"));

    // The grid tells its focus by Qt's number of the cell (a header row and column first): the
    // number of the day after an arrow is the one Qt's own table gives that day in a plain
    // calendar showing the same month.
    QTest::keyClick(vista, Qt::Key_Right);
    // Right moves from the 12th to the 13th and Down adds a week, which gives the 20th, a
    // Thursday. Moving both ways changes row and column, so a mix-up of the two in the cell's
    // number would show.
    QTest::keyClick(vista, Qt::Key_Down);
    QCOMPARE(dialog.calendar()->selectedDate(), QDate(2025, 3, 20));
    // Asked for again, because the earlier pointer stands for the 12th.
    dia = tabla->focusChild();
    QVERIFY(dia && dia->tableCellInterface());
    QCOMPARE(dia->text(QAccessible::Name), QStringLiteral("20"));
    QCOMPARE(dia->tableCellInterface()->columnHeaderCells().value(0)->text(QAccessible::Name), QStringLiteral("jueves"));
    // The yardstick, set up with the same first weekday, the same missing week numbers and the
    // same date. A difference in any of these would shift the cells and make the two numbers
    // incomparable.
    QCalendarWidget simple;
    simple.setFirstDayOfWeek(Qt::Monday);
    simple.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    simple.setSelectedDate(QDate(2025, 3, 20));
    simple.show();
    simple.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&simple));
    auto *suVista = simple.findChild<QTableView *>();
    QVERIFY(suVista);
    suVista->setFocus();
    QTRY_VERIFY(suVista->hasFocus());
    QAccessibleInterface *deQt = QAccessible::queryAccessibleInterface(suVista);
    QVERIFY(deQt && deQt->focusChild());
    QCOMPARE(deQt->focusChild()->text(QAccessible::Name), QStringLiteral("20"));
    // Besides the number of the focused cell, the number of children has to match, so that the
    // header cells are counted in both tables in the same way.
    QCOMPARE(tabla->indexOfChild(dia), deQt->indexOfChild(deQt->focusChild()));
    QCOMPARE(tabla->childCount(), deQt->childCount());
}

void TstUiKit::dropDownShowsOneIconInItsBox_data()
{
    QTest::addColumn<bool>("leading");
    QTest::newRow("with the field's icon") << true;
    QTest::newRow("without it") << false;
}

void TstUiKit::dropDownShowsOneIconInItsBox()
{
    // The entries carry their icon for the list; the closed box shows the field's leading icon
    // (the person of "Cliente *") and not the chosen entry's beside it, which only shows where the
    // field has no icon of its own.
    QFETCH(bool, leading);
    QWidget *window = makeWindow();
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Cliente *"), window, TextField::Mode::DropDown);
    if (leading)
        field->setLeadingIcon(QStringLiteral("person"));
    layout->addWidget(field);
    layout->addStretch(1);
    QComboBox *combo = field->comboBox();
    // Icon and pixmap are both 20 by 20, so a fully drawn icon covers about 400 pixels at a device
    // pixel ratio of 1. The strong magenta is there to be counted in the grabbed box.
    combo->setIconSize(QSize(20, 20));
    QPixmap marca(20, 20);
    marca.fill(QColor(255, 0, 255));
    combo->addItem(QIcon(marca), QStringLiteral("Lucía Fernández"));
    combo->addItem(QIcon(marca), QStringLiteral("Martín Pereira"));
    combo->setCurrentIndex(1);
    QApplication::processEvents();
    const QImage box = combo->grab().toImage();
    // Counts the magenta pixels with a tolerance of 20 a channel. With a leading icon not one may
    // appear. Without it 300 are enough, three quarters of the 400, which leaves room for softened
    // edges.
    int marked = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            marked += near(box.pixelColor(x, y), QColor(255, 0, 255), 20) ? 1 : 0;
    if (leading)
        QVERIFY2(marked == 0, qPrintable(QStringLiteral("%1 pixels of the entry's icon in the box").arg(marked)));
    else
        QVERIFY2(marked >= 300, qPrintable(QStringLiteral("%1 pixels of the entry's icon in the box").arg(marked)));
    // Leaving the icon out must not touch the entry: the chosen customer is still the one the box
    // names.
    QCOMPARE(combo->currentText(), QStringLiteral("Martín Pereira"));
}

void TstUiKit::longListOpensUnderTheFieldInTheTheme_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TstUiKit::longListOpensUnderTheFieldInTheTheme()
{
    // A drop-down over many entries (every customer): its list opens under the field, ten rows
    // high, painted in the theme's surface, with a scroll bar telling where in the list it stands.
    QFETCH(bool, dark);
    const Theme &t = dark ? QuorvTheme::darkTheme() : QuorvTheme::lightTheme();
    QuorvTheme::apply(t);
    QWidget *window = makeWindow({900, 650});
    auto *layout = new QVBoxLayout(window);
    auto *field = new TextField(QStringLiteral("Cliente *"), window, TextField::Mode::DropDown);
    field->setLeadingIcon(QStringLiteral("person"));
    field->setLongList();
    layout->addWidget(field);
    layout->addStretch(1);
    QComboBox *combo = field->comboBox();
    QStringList nombres;
    // Names from "Cliente 000" to "Cliente 299", padded to three digits so that the rows are
    // equally long.
    for (int i = 0; i < 300; ++i)
        nombres << QStringLiteral("Cliente %1").arg(i, 3, 10, QLatin1Char('0'));
    combo->addItems(nombres);
    // Nothing is chosen, so the list has no entry to scroll to and opens at its top, where the row
    // sampled further down is in view.
    combo->setCurrentIndex(-1);
    QApplication::processEvents();

    combo->showPopup();
    QAbstractItemView *list = combo->view();
    QTRY_VERIFY(list->isVisible());
    QWidget *popup = list->window();
    // The list has to be in a window of its own; as a child of the page it would be cut off at the
    // page's edge.
    QVERIFY(popup != window);
    // The lower edge of the box in screen coordinates, the same ones the popup's geometry uses.
    // Two pixels either way are allowed for a frame.
    const QPoint under = combo->mapToGlobal(QPoint(0, combo->height()));
    QVERIFY2(qAbs(popup->geometry().top() - under.y()) <= 2,
             qPrintable(QStringLiteral("popup at %1, field ends at %2").arg(popup->geometry().top()).arg(under.y())));
    // The height must fit the visible rows with at most 8 pixels over. With ten rows of 36 pixels,
    // for example, 360 to 368 would pass; a popup stretched over the screen or cut to fewer rows
    // would not.
    const int rows = combo->maxVisibleItems() * list->sizeHintForRow(0);
    QVERIFY2(popup->height() >= rows && popup->height() <= rows + 8,
             qPrintable(QStringLiteral("%1 pixels for rows of %2").arg(popup->height()).arg(list->sizeHintForRow(0))));
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
    QVERIFY2(list->verticalScrollBar()->isVisible(), "the list of 300 entries shows no scroll bar");
    // Between the text and the scroll bar a row shows the surface, as the whole list does.
    const QImage picture = popup->grab().toImage();
    // The middle of the fifth row, counted in the viewport, so the next line maps it into the
    // popup before it is used on the popup's picture. Half the popup's width lies to the right of
    // the short names and to the left of the scroll bar.
    const int row = list->visualRect(combo->model()->index(4, 0)).center().y();
    const QPoint clear(popup->width() / 2, list->viewport()->mapTo(popup, QPoint(0, row)).y());
    QVERIFY2(near(picture.pixelColor(clear), t.colors.surface),
             qPrintable(describe(picture.pixelColor(clear)) + QStringLiteral(" instead of ") + describe(t.colors.surface)));
    // Closes the popup before cleanup() deletes the window it belongs to.
    combo->hidePopup();
}

void TstUiKit::dialogKeepsItsButtonsAboveItsBars()
{
    // A warning over a form dialog ("Completá todos los campos correctamente") stands below its
    // buttons, never over them; two bars stack there; once they have gone the dialog is as before.
    QWidget *window = makeWindow({900, 650});
    auto *dialog = new FormDialog(QStringLiteral("Repuesto externo"), window);
    // Put in front of its parent window, which makeWindow() has already registered. Deleted first,
    // the dialog takes itself out of the window's children; appended behind it, it would be
    // deleted twice.
    m_windows.prepend(dialog);
    dialog->contentLayout()->addWidget(new TextField(QStringLiteral("Nombre del repuesto *"), dialog));
    QPushButton *agregar = dialog->addButtons(QStringLiteral("Agregar"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    // Measured after the dialog is on screen and before the first bar, as the size it has to
    // return to.
    const QSize before = dialog->size();
    QList<MessageBarItem *> shown;
    for (const QString &text : {QStringLiteral("Completá todos los campos correctamente"),
                                QStringLiteral("Error al agregar repuesto externo: sin conexión")}) {
        shown << MessageBar::warning(dialog, text);
        QApplication::processEvents();
        // Checks the earlier bar again after the second one has come, because a new bar may move
        // the ones already there.
        for (MessageBarItem *bar : std::as_const(shown)) {
            QVERIFY(bar->isVisible());
            const QRect r = bar->geometry();
            // The whole bar has to lie inside the dialog. Since it also has to stay below the
            // buttons, the dialog must make room for it at the bottom.
            QVERIFY2(dialog->rect().contains(r), qPrintable(text));
            for (QPushButton *button : {agregar, dialog->cancelButton()}) {
                // The buttons may sit in a nested widget, so their position is mapped into the
                // dialog, where the bars have their geometry. The comparison is strict: the
                // button's last row must lie above the bar's first.
                const QRect b(button->mapTo(dialog, QPoint(0, 0)), button->size());
                QVERIFY2(b.bottom() < r.top(), qPrintable(QStringLiteral("%1 covers \"%2\"").arg(bar->text(), button->text())));
            }
        }
    }
    for (MessageBarItem *bar : std::as_const(shown))
        bar->dismiss();
    // Lets the dialog lay itself out again. The size must match exactly, so room made for two bars
    // has to be given back in full and not just for the last one.
    QApplication::processEvents();
    QCOMPARE(dialog->size(), before);
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstUiKit)
#include "tst_ui_kit.moc"

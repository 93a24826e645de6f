#pragma once

#include "shared/widgets/manual_topics.h"
#include "shared/widgets/clickable_panel.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QLabel;
class ThemeIcon;

// The manual's pages are lists of blocks: each page file only says which blocks, in which order,
// with which texts; the shapes are built here once. Pages read nothing and write nothing.
namespace Manual {

// The Material palette colours the manual uses to tell a block's kind or a section's accent.
namespace Color {
inline const QColor Red(0xF44336), Red50(0xFFEBEE), Red400(0xEF5350), Red500(0xF44336), Red600(0xE53935),
    Red700(0xD32F2F);
inline const QColor Orange(0xFF9800), Orange50(0xFFF3E0), Orange300(0xFFB74D), Orange400(0xFFA726),
    DeepOrange(0xFF5722);
inline const QColor Green(0x4CAF50), Teal(0x009688), Teal600(0x00897B), Cyan(0x00BCD4), Blue(0x2196F3),
    Blue600(0x1E88E5), LightBlue(0x03A9F4), Indigo(0x3F51B5), Purple(0x9C27B0), DeepPurple(0x673AB7),
    Pink(0xE91E63), Amber(0xFFC107), Amber700(0xFFA000), Yellow700(0xFBC02D), Brown700(0x5D4037),
    BlueGrey(0x607D8B), DarkBlue(0x1E3A5F);
inline const QColor Grey200(0xEEEEEE), Grey300(0xE0E0E0), Grey400(0xBDBDBD), Grey600(0x757575);
} // namespace Color

// How a page shows its screenshots and what stands in for a missing one.
enum class Shot {
    Plain400,        // clipped picture in a 400 px band, grey box when missing
    PlainFree,       // follows the picture's proportions, grey box when missing
    FramedOrange,    // grey frame up to 400 px high, orange box when missing
    FramedRed,       // framed, red box "Error al cargar:" when missing
    FramedRedDetail, // framed, red box followed by the loading error itself
};

enum class Kind {
    Header,
    SectionTitle,
    Paragraph,
    Note,
    Bullet,
    DoItem,
    Table,
    Tip,
    Warning,
    Info,
    Steps,
    Problems,
    IconCards,
    Screenshot,
    LinkCard,
    Box,     // a tinted box holding other blocks
    Columns, // blocks side by side, equal widths
    Chips,   // a row of state chips with arrows between them, scrolls sideways when wide
    Faq,
    Custom, // a page's own drawing (side-bar preview and the like)
};

struct Block {
    Kind kind = Kind::Paragraph;
    QString icon;
    QColor color;
    QString title;
    QString text;
    QStringList items;             // steps, table headings
    std::vector<QStringList> rows; // table rows; (problem, solution); (icon, title, text) cards; chips
    std::vector<double> ratios;    // table column proportions
    bool flag = false;             // header on a tint; recommended item; base state; monospace info
    ManualTopic link = ManualTopic::Sistema;
    std::vector<Block> children;
    std::function<QWidget *(QWidget *)> custom;
};

// The blocks, in the words a page file uses.
Block header(const QString &icon, const QColor &tile, const QString &title, const QString &subtitle,
             bool tintedBand = false);
Block section(const QString &icon, const QColor &color, const QString &title);
Block paragraph(const QString &text);
Block note(const QString &text);
Block bullet(const QString &text);
Block doItem(bool recommended, const QString &text);
Block table(const QStringList &headings, std::vector<QStringList> rows, std::vector<double> ratios = {});
Block tip(const QString &text);
Block warning(const QString &text);
Block info(const QString &text, bool monospace = false);
// An empty title leaves the title out.
Block steps(const QString &title, const QStringList &steps, const QColor &accent = QColor());
Block problems(std::vector<QStringList> pairs);
// Cards of (icon, title, text); `color` tints them all, or a fourth cell "#rrggbb" tints one.
Block iconCards(const QColor &color, std::vector<QStringList> cards);
Block screenshot(const QString &file);
Block linkCard(ManualTopic topic, const QString &icon, const QColor &color, const QString &title,
               const QString &text);
Block box(const QColor &color, const QString &icon, const QString &title, std::vector<Block> inner);
Block columns(std::vector<Block> inner);
// Chips of (label, "#rrggbb", "base" or "").
Block chips(std::vector<QStringList> states);
Block faq(std::vector<std::pair<QString, QString>> items);
// Items that open like the questions, without the questions' title (problems and their solutions).
Block expandables(std::vector<std::pair<QString, QString>> items);
// A block the page draws itself; `name` is its accessible name.
Block custom(const QString &name, std::function<QWidget *(QWidget *)> make);

// A page of the manual: its topic (title of the top bar) and its blocks in order.
struct Page {
    ManualTopic topic;
    Shot shot = Shot::Plain400;
    std::vector<Block> blocks;
};

// The widget of one block; `shot` says how the page shows screenshots. Every block widget
// carries the property "manualBlock" with its kind's name, so the page's order can be read back.
QWidget *build(const Block &block, Shot shot, QWidget *parent);
QString kindName(Kind kind);

// Where screenshots are read from: ":/manual/" (the program's assets) unless a test or a
// tool points it elsewhere.
void setScreenshotRoot(const QString &root);
QString screenshotRoot();

} // namespace Manual

// One screenshot of the manual: the picture read from the screenshot root, or, when it cannot be
// read, the page's missing-picture box naming the file (the rest of the page is unaffected).
class ManualScreenshot : public QWidget {
    Q_OBJECT
public:
    ManualScreenshot(const QString &file, Manual::Shot shot, QWidget *parent = nullptr);

    QString file() const { return m_file; }
    bool isMissing() const { return m_missing; }
    // "grey", "orange", "red", "red-detail" while missing, empty when the picture shows.
    QString missingBox() const;
    QString errorText() const { return m_error; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect pictureRect(int width) const;

    QString m_file;
    Manual::Shot m_shot;
    QImage m_image;
    bool m_missing = false;
    QString m_error;
};

// A question that opens to show its answer; every item starts closed.
class ManualFaqItem : public QWidget {
    Q_OBJECT
public:
    ManualFaqItem(const QString &question, const QString &answer, QWidget *parent = nullptr);

    bool isExpanded() const;
    void setExpanded(bool expanded);
    QAbstractButton *toggle() const { return m_toggle; }
    QLabel *question() const { return m_question; }
    QLabel *answer() const { return m_answer; }

private:
    ClickablePanel *m_toggle;
    QLabel *m_question;
    ThemeIcon *m_arrow;
    QLabel *m_answer;
};

#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

#include <exception>
#include <functional>

class MessageBarItem;
class QWidget;

// The one overlay per window that shows transient message bars at the bottom centre of the
// window's content area (beside the side bar, above a floating button; see setArea): green
// for success, orange for warnings, red for failures, or the theme's default colour. Each bar
// stays its duration (4 seconds unless the page sets another) or, when asked, until the user
// dismisses it or takes its action. Newer bars stack below older ones.
//
//   MessageBar::show(this, "✅ Guardado", {.kind = MessageBar::Kind::Success});
//   MessageBar::show(this, text, {.durationMs = 5000, .actionLabel = "OK", .action = [] {}});
class MessageBar : public QObject {
    Q_OBJECT
public:
    enum class Kind { Default, Success, Warning, Error };

    struct Options {
        Kind kind = Kind::Default;
        // A colour of its own (e.g. amber #F59E0B); overrides `kind` when valid.
        QColor color;
        int durationMs = 4000;
        // Stays until the user closes it or takes the action.
        bool persistent = false;
        QString actionLabel;
        std::function<void()> action;
    };

    static constexpr int kDefaultDurationMs = 4000;
    static constexpr int kMaxVisible = 3;

    // The overlay of the window that holds `widget`, created on first use.
    static MessageBar *of(QWidget *widget);
    static MessageBarItem *show(QWidget *context, const QString &text, const Options &options);
    static MessageBarItem *show(QWidget *context, const QString &text) { return show(context, text, Options{}); }
    static MessageBarItem *success(QWidget *context, const QString &text, int durationMs = kDefaultDurationMs);
    static MessageBarItem *warning(QWidget *context, const QString &text, int durationMs = kDefaultDurationMs);
    static MessageBarItem *error(QWidget *context, const QString &text, int durationMs = kDefaultDurationMs);
    // What an action that raised shows: a refusal of the user's input (InputRefusal) as a warning
    // holding its message alone; anything else as `prefix` followed by userErrorText, with
    // `options` (red unless the screen asks otherwise), its detail logged (falloParaMostrar).
    //   catch (const std::exception &e) { MessageBar::failure(this, "Error al actualizar la orden: ", e); }
    static MessageBarItem *failure(QWidget *context, const QString &prefix, const std::exception &error,
                                   Options options);
    static MessageBarItem *failure(QWidget *context, const QString &prefix, const std::exception &error)
    {
        return failure(context, prefix, error, Options{.kind = Kind::Error});
    }

    MessageBarItem *showBar(const QString &text, const Options &options);
    // The bars on screen, oldest first.
    QList<MessageBarItem *> bars() const;
    // How far up from the bottom edge of their area the bars on screen reach (0 without bars),
    // for a window that keeps its own controls clear of them.
    int roomAtBottom() const;
    void dismissAll();

    static QString kindName(Kind kind);

    // Marks the part of its window where the bars stand (the shell's content area, so that they
    // never cover the side bar). Without one, or while it is hidden, the whole window. Bars keep
    // above a floating button shown in it.
    static void setArea(QWidget *area);
    // Where the bars are laid out now, in the window's coordinates: the lowest bar keeps the
    // margin above its bottom.
    QRect barArea() const;

signals:
    void barShown(MessageBarItem *bar);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MessageBar(QWidget *window);
    void relayout();

    QPointer<QWidget> m_window;
    QList<QPointer<MessageBarItem>> m_bars;
};

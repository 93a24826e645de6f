#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class ThemeIcon;

// What a list shows when it has no rows: a large muted icon, a title, a muted line under it and,
// when the page offers one, a real button that acts ("Crear mi primer cliente"). Centred in the
// space it is given. Change the texts when the situation changes (no rows at all, no match).
//
//   empty->show(QStringLiteral("search_off"), QStringLiteral("No se encontraron clientes"),
//               QStringLiteral("Intenta con un término diferente"));
//   empty->setAction(QStringLiteral("Crear mi primer cliente"), [this] { _abrirNuevo(); });
class EmptyState : public QWidget {
    Q_OBJECT
public:
    explicit EmptyState(QWidget *parent = nullptr);

    void show(const QString &icon, const QString &title, const QString &text);
    using QWidget::show;
    // A button under the texts; an empty label removes it.
    void setAction(const QString &label, std::function<void()> action);
    void clearAction() { setAction(QString(), {}); }

    QString iconName() const;
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }
    QPushButton *actionButton() const { return m_button; }

private:
    ThemeIcon *m_icon;
    QLabel *m_title;
    QLabel *m_text;
    QPushButton *m_button;
    std::function<void()> m_action;
};

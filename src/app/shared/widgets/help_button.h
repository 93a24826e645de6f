#pragma once

#include "shared/widgets/manual_topics.h"

#include <QToolButton>

#include <functional>

// The help icon of a module page's header: a question mark with a tooltip; pressing it pushes
// the manual page of its topic over the current page (inside the shell: beside the side bar),
// without a path. Closing the manual page shows the module page as it was left.
//
//   header->addWidget(new HelpButton(ManualTopic::ImportarClientes, "Ayuda sobre Clientes", this));
class HelpButton : public QToolButton {
    Q_OBJECT
public:
    HelpButton(ManualTopic topic, const QString &tooltip, QWidget *parent = nullptr);

    ManualTopic topic() const { return m_topic; }

    // What pressing any help button does with its topic. The kit cannot reach the router (it sits
    // above the kit), so the shell sets this when it starts; until then a press does nothing.
    using AbrirManual = std::function<void(ManualTopic)>;
    static void setAbrirManual(AbrirManual abrir);

protected:
    void changeEvent(QEvent *event) override;

private:
    void abrirManual();
    void pintarIcono();

    ManualTopic m_topic;
};

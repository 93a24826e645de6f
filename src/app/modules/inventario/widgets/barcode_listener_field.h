#pragma once

#include "modules/inventario/widgets/barcode_listener.h"
#include "shared/widgets/text_field.h"

// A text field that also takes the input of a USB barcode scanner working as a keyboard. Such a
// scanner types the code in a fast burst and ends it with Enter; the field collects the characters
// whose key-downs follow each other within 50 ms, and when Enter closes a burst of at least four
// characters (blanks at both ends trimmed) it puts the code into the field and emits
// barcodeScanned(). Every key still reaches the editor, so typing by hand works as usual. The
// burst rules are BarcodeListener's, which a page can also put on a line edit of its own.
//
// The kit's TextField with a barcode-scanner icon in front (setPrefixIcon changes or removes it)
// and an optional button at its end; a list page's search box takes the same rules through
// BarcodeListener instead.
//
//   auto *codigo = new BarcodeListenerField(this);
//   codigo->setLabel(QStringLiteral("Código de barras / SKU"));
//   codigo->setHint(QStringLiteral("Escanea o escribe manualmente"));
//   connect(codigo, &BarcodeListenerField::barcodeScanned, this, &Page::_onCodigoEscaneado);
class BarcodeListenerField : public TextField {
    Q_OBJECT
public:
    using Cronometro = BarcodeListener::Cronometro;

    static constexpr qint64 kHuecoRafagaMs = BarcodeListener::kHuecoRafagaMs;
    static constexpr qint64 kVaciarBufferMs = BarcodeListener::kVaciarBufferMs;
    static constexpr int kLongitudMinima = BarcodeListener::kLongitudMinima;

    explicit BarcodeListenerField(QWidget *parent = nullptr);

    // A Material icon name in front of the text; empty for none. "qr_code_scanner" by default.
    void setPrefixIcon(const QString &name);

    // Takes the keyboard focus the first time the field is shown.
    void setAutofocus(bool autofocus) { m_autofocus = autofocus; }

    void setCronometro(Cronometro cronometro) { m_listener->setCronometro(std::move(cronometro)); }
    // The characters of the burst being collected.
    QString buffer() const { return m_listener->buffer(); }
    BarcodeListener *listener() const { return m_listener; }

signals:
    // Emitted from the event loop after the key has been delivered (the receiver may close the
    // page), with the field's text already set to the code.
    void barcodeScanned(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;

private:
    BarcodeListener *m_listener;
    QString m_prefixIcon = QStringLiteral("qr_code_scanner");
    bool m_autofocus = false;
    bool m_yaMostrado = false;
};

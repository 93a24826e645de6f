#pragma once

// The one table of search folding every list is checked against: a stored name or code, what a
// user types, and whether it must be found. Case and accents are ignored for every letter, in
// both directions; a different letter is still different.
#include <QString>
#include <QtTest>

// Adds the columns "guardado", "buscado" and "encontrado" and one row per case.
inline void filasDePlegado()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<bool>("encontrado");
    QTest::newRow("á minúscula busca Á") << "PANTALLA ÁMBAR" << "ámbar" << true;
    QTest::newRow("Á mayúscula busca á") << "pantalla ámbar" << "ÁMBAR" << true;
    QTest::newRow("sin acento busca con acento") << "Batería Samsung" << "bateria" << true;
    QTest::newRow("mayúsculas acentuadas") << "Batería Samsung" << "BATERÍA" << true;
    QTest::newRow("ñ busca Ñ") << "Batería Ñandú" << "ñandú" << true;
    QTest::newRow("N busca Ñ") << "Batería Ñandú" << "NANDU" << true;
    QTest::newRow("ü") << "PINGÜINO" << "pingüino" << true;
    QTest::newRow("u busca ü") << "Pingüino" << "PINGUINO" << true;
    QTest::newRow("ç") << "Façade Ltda" << "FAÇADE" << true;
    QTest::newRow("c busca ç") << "FAÇADE LTDA" << "facade" << true;
    QTest::newRow("código con mayúsculas") << "SKU-ÁB12x" << "sku-ab12X" << true;
    QTest::newRow("otra letra no") << "Batería Ñandú" << "bateria nandu x" << false;
    QTest::newRow("ñ no es o") << "Batería Ñandú" << "oandu" << false;
}

#pragma once

#include "core/regional/regional_config.h"

#include <QObject>

// Which country preset is current: Peru until the stored workshop country (`taller.pais_codigo`)
// names another. The program uses the one instance(); it reads the country when created and
// again on refreshFromDatabase().
class RegionalService : public QObject {
    Q_OBJECT
public:
    static RegionalService &instance();
    // A holder of its own (tests); starts at Peru and reads the stored country at once.
    explicit RegionalService(QObject *parent = nullptr);

    const RegionalConfig &currentConfig() const { return m_currentConfig; }
    // Reads the stored country again; a missing or unknown code keeps the preset in force.
    void refreshFromDatabase();

    QString formatDate(const QDate &date) const { return m_currentConfig.formatDate(date); }
    QString formatDate(const QDateTime &date) const { return m_currentConfig.formatDate(date); }

Q_SIGNALS:
    void changed();

private:
    void _initFromDatabase();

    RegionalConfig m_currentConfig;
};

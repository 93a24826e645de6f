#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

// A country preset: currency, number format, phone numbering, date and time, tax (rate as a
// fraction, 0.18 for 18 %), fiscal identifier and address conventions. Equal by country code.
struct RegionalConfig {
    QString countryCode;
    QString locale;
    QString countryName;
    QString countryNameEn;
    QString flag;
    QString currencySymbol;
    QString currencyCode;
    QString currencyName;
    QString decimalSeparator;
    QString thousandsSeparator;
    int decimalDigits = 2;
    QString phoneCode;
    QString phoneFormat;
    int phoneMinDigits = 0;
    int phoneMaxDigits = 0;
    QString phoneExample;
    QString dateFormat;
    QString timeFormat;
    QString timeZone;
    QString utcOffset;
    double taxRate = 0.0;
    QString taxName;
    QString taxIdName;
    QString taxIdFormat;
    int taxIdLength = 0;
    QString addressFormat;
    QString postalCodeLabel;
    QString postalCodeFormat;

    // Day first ("05/03/2024"), or month first when dateFormat is exactly "MM/dd/yyyy"; the year
    // without leading zeros.
    QString formatDate(const QDate &date) const;
    QString formatDate(const QDateTime &date) const { return formatDate(date.date()); }

    bool operator==(const RegionalConfig &o) const { return countryCode == o.countryCode; }
    QString toString() const;
};

// The fifteen country presets.
class RegionalConfigs {
public:
    RegionalConfigs() = delete;
    // In their fixed order: PE, UY, AR, CL, CO, MX, VE, EC, BO, PY, PA, CR, ES, US, CA.
    static const QList<RegionalConfig> &configs();
    // The preset of the code in upper case; nothing when there is none.
    static std::optional<RegionalConfig> getByCountryCode(const QString &code);
};

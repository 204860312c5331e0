#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The invented words a sample school is made of: people's names by nationality, places, models,
// and the phrases of comments and notes. Nothing here names a real business.
namespace samplegen::words {

struct Nationality {
    QString country;  // as the countries table spells it
    QString dial;     // the digits after the fake "+00" prefix
    QStringList male;
    QStringList female;
    // "male|female" where the family name changes with the person, else one form.
    QStringList last;
    int weight;  // how often such guests come to the school
};

const std::vector<Nationality>& nationalities();

// A family name in the form for a man or a woman.
QString familyName(const QString& entry, bool female);

struct DiveCountry {
    QString country;
    QString dial;
    double latitude;
    double longitude;
};
// Countries a school may be based in or travel to, with a point near their reefs.
const std::vector<DiveCountry>& diveCountries();

struct EquipmentKind {
    QString type;    // Equipment_type.type of the reference rows
    QString prefix;  // label prefix of the shop ids
    QStringList models;
    bool sized;     // models come in sizes
    bool serviced;  // has a yearly service date
    QStringList faults;
    int weight;  // share of the stock
};
const std::vector<EquipmentKind>& equipmentKinds();

const QStringList& hotels();
const QStringList& streets();
const QStringList& towns();
const QStringList& customerComments();
const QStringList& staffComments();
const QStringList& siteAreas();
const QStringList& siteFirstWords();
const QStringList& siteSecondWords();
const QStringList& wrecks();
const QStringList& siteComments();
const QStringList& partnerClubs();
const QStringList& boats();
const QStringList& companyFirstWords();
const QStringList& companyTrades();
const QStringList& contactNotes();
const QStringList& emailDomains();

}  // namespace samplegen::words

/*
 * Writes the notes and contacts tables. addNotes draws note days weighted by season, sorts them,
 * and fills each note from one of eighteen templates with guests, boats, companies and dates from
 * the word lists. addContacts first writes a fixed list of emergency and harbour numbers, then
 * people and companies up to the profile's contact count, keeping company names unique. slug turns
 * a company name into the host part of its invented mail address. Each method draws from its own
 * named random stream of the seed, and addNotes relies on customers_ already being filled.
 */
#include <QDate>
#include <algorithm>

#include "samplegen/Inserter.h"
#include "samplegen/SampleSchool.h"
#include "samplegen/Words.h"

namespace samplegen {

namespace {

// "Harbour Gas & Air" -> "harbour-gas-air", for invented mail addresses.
QString slug(const QString& name) {
    // Walks the lowercased name and keeps ASCII letters and digits. Each run of other characters
    // becomes one hyphen, never a leading one. In "Harbour Gas & Air", the space after "harbour"
    // adds a hyphen, and the "&" and the next space are skipped because out already ends with one.
    // A name ending in punctuation keeps a trailing hyphen.
    QString out;
    for (const QChar c : name.toLower()) {
        // Accented letters fail the 128 test, so they count as separators here rather than being
        // spelled out as email does.
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            out += c;
        } else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-'))) {
            out += QLatin1Char('-');
        }
    }
    return out;
}

}  // namespace

// Must run after the customers exist, since guest() draws from customers_ through guestAround.
void SampleSchool::addNotes() {
    Rng rng = Rng::stream(options_.seed, "notes");
    // Notes are filed over the years, a few as reminders for the coming weeks.
    std::vector<int> days;
    days.reserve(profile_.notes);
    for (int i = 0; i < profile_.notes; ++i) {
        // About 2% of notes are reminders dated within the 30 days after today. The rest are
        // seasonal days over the span, up to today.
        days.push_back(rng.chance(0.02) ? rng.between(today_ + 1, today_ + 30)
                                        : seasonalDay(rng, first_, today_));
    }
    // Sorted, so the rows go in by date.
    std::sort(days.begin(), days.end());

    // Returns a copy of the person who was staying around that day.
    auto guest = [&](int day) { return customers_[guestAround(rng, day)].person; };
    auto boat = [&]() { return rng.pick(words::boats()); };
    auto company = [&]() -> QString {
        return rng.pick(words::companyFirstWords()) + QLatin1Char(' ') +
               rng.pick(words::companyTrades());
    };
    auto courseName = [&]() {
        static const QStringList names = {QStringLiteral("Open Water"), QStringLiteral("Advanced"),
                                          QStringLiteral("Rescue"), QStringLiteral("Nitrox"),
                                          QStringLiteral("Divemaster")};
        return rng.pick(names);
    };
    // Dates in the text of notes use day/month/year, not the yyyymmdd number of the date column.
    auto shortDate = [](int day) {
        return QDate::fromJulianDay(day).toString(QStringLiteral("dd/MM/yyyy"));
    };

    Inserter rows(handle_, QStringLiteral("notes"),
                  {QStringLiteral("date"), QStringLiteral("subject"), QStringLiteral("text"),
                   QStringLiteral("urgent")});
    for (const int day : days) {
        QString subject;
        QString text;
        // Cases 0 to 16 and the default make eighteen templates, one chosen per note.
        switch (rng.below(18)) {
            case 0: {
                const Person p = guest(day);
                subject = QStringLiteral("Call back ") + p.name();
                text = QStringLiteral("%1 rang about the %2 course next week. Call back on %3.")
                           .arg(p.first, courseName(), phone(rng, p.nation));
                break;
            }
            case 1: {
                // Counter readings run from 200 to 4000 hours in tens; the next change is always
                // 50 hours later.
                const int hours = rng.between(20, 400) * 10;
                subject = QStringLiteral("Compressor service");
                text = QStringLiteral("Filters changed at %1 hours. Next change due at %2 hours.")
                           .arg(hours)
                           .arg(hours + 50);
                break;
            }
            case 2: {
                const QString name = boat();
                subject = QStringLiteral("Fuel for ") + name;
                text = QStringLiteral("Filled %1 with %2 litres. Receipt is in the office drawer.")
                           .arg(name)
                           .arg(rng.between(8, 40) * 10);
                break;
            }
            case 3:
                subject = QStringLiteral("Nitrox order");
                text = QStringLiteral(
                           "Order %1 banks of oxygen for the nitrox panel before the "
                           "weekend.")
                           .arg(rng.between(2, 6));
                break;
            case 4:
                subject = QStringLiteral("Staff meeting");
                text = QStringLiteral(
                    "Meeting at 18:00 in the shop. Rota for next month, new "
                    "hire prices, boat maintenance.");
                break;
            case 5: {
                // The number of gear sets is drawn from 2 up to the number of divers, so it never
                // exceeds the group.
                const int divers = rng.between(6, 18);
                subject = QStringLiteral("Group booking");
                text =
                    QStringLiteral(
                        "%1 divers from %2 arriving on %3. They need %4 sets of "
                        "rental gear.")
                        .arg(divers)
                        .arg(rng.pick(words::partnerClubs()), shortDate(day + rng.between(7, 60)))
                        .arg(rng.between(2, divers));
                break;
            }
            case 6: {
                const Person p = guest(day);
                subject = QStringLiteral("Hotel pick-up");
                text = QStringLiteral("Pick up %1 from %2 at 07:%3.")
                           .arg(p.name(), rng.pick(words::hotels()))
                           .arg(rng.between(0, 5) * 10, 2, 10, QLatin1Char('0'));
                break;
            }
            case 7:
                subject = QStringLiteral("Hydro test");
                text = QStringLiteral(
                           "%1 tanks due for their hydrostatic test this month. Book "
                           "with %2.")
                           .arg(rng.between(4, 30))
                           .arg(company());
                break;
            case 8:
                subject = QStringLiteral("Weather warning");
                text = QStringLiteral(
                    "Strong winds forecast for tomorrow. Check the boat "
                    "schedule and call the guests on the AM trip.");
                break;
            case 9: {
                static const QStringList lost = {
                    QStringLiteral("mask"),           QStringLiteral("sunglasses"),
                    QStringLiteral("dive computer"),  QStringLiteral("towel"),
                    QStringLiteral("camera housing"), QStringLiteral("hoodie")};
                subject = QStringLiteral("Lost property");
                text = QStringLiteral(
                           "Found a %1 on %2 after the PM trip. Kept behind the "
                           "counter.")
                           .arg(rng.pick(lost), boat());
                break;
            }
            case 10:
                subject = QStringLiteral("Reef clean-up");
                text = QStringLiteral(
                    "Clean-up dive at the House Reef on Saturday. Ask the "
                    "guests if they want to join.");
                break;
            case 11:
                subject = QStringLiteral("Insurance renewal");
                text = QStringLiteral(
                           "Boat insurance renews at the end of the month. Compare "
                           "quotes from %1 and %2.")
                           .arg(company(), company());
                break;
            case 12:
                subject = QStringLiteral("Invoice from ") + company();
                // The amount is a whole number of units, and the due date is 30 days after the
                // note.
                text = QStringLiteral("Invoice %1 for %2.00 is due by %3.")
                           .arg(rng.between(1000, 9999))
                           .arg(rng.between(40, 2500))
                           .arg(shortDate(day + 30));
                break;
            case 13: {
                // Picked from every known kind, including kinds that addEquipment skipped for lack
                // of a table row.
                const words::EquipmentKind& kind = rng.pick(words::equipmentKinds());
                subject = QStringLiteral("Equipment order");
                text = QStringLiteral("Order %1 new %2 (%3).")
                           .arg(rng.between(2, 12))
                           .arg(kind.type, rng.pick(kind.models));
                break;
            }
            case 14:
                subject = QStringLiteral("First aid kit");
                text = QStringLiteral(
                           "Restock the first aid kit on %1: plasters, saline, burn "
                           "gel.")
                           .arg(boat());
                break;
            case 15:
                subject = QStringLiteral("Oxygen kit");
                text = QStringLiteral(
                           "Oxygen cylinder on %1 at half. Swap it before the next "
                           "boat trip.")
                           .arg(boat());
                break;
            case 16:
                subject = QStringLiteral("Course materials");
                text = QStringLiteral("Only %1 student packs left for the %2 course.")
                           .arg(rng.between(1, 5))
                           .arg(courseName());
                break;
            default:
                subject = QStringLiteral("Harbour fees");
                text = QStringLiteral("Pay the harbour master the quarterly mooring fee for %1.")
                           .arg(boat());
                break;
        }
        if (rng.chance(0.03)) {
            text.clear();  // added from the notes window with the subject only
        }
        // About 8% of notes are marked urgent, written as -1.
        rows.add({dateNumber(day), subject, text, rng.chance(0.08) ? -1 : 0});
    }
}

// Needs makePerson, pickNation and the phone helpers of SampleSchool, and draws from its own
// "contacts" stream.
void SampleSchool::addContacts() {
    Rng rng = Rng::stream(options_.seed, "contacts");
    Inserter rows(
        handle_, QStringLiteral("contacts"),
        {QStringLiteral("displayname"), QStringLiteral("contactname"), QStringLiteral("company"),
         QStringLiteral("telephone"), QStringLiteral("mobile"), QStringLiteral("fax"),
         QStringLiteral("email"), QStringLiteral("address"), QStringLiteral("notes")});
    // The numbers every school keeps by the telephone.
    const QStringList services = {
        QStringLiteral("Harbour Master"), QStringLiteral("Coast Guard Station"),
        QStringLiteral("Hyperbaric Chamber - Night Line"),
        QStringLiteral("Island Hospital Emergency"), QStringLiteral("Fuel Dock")};
    // Each service fills the display name and company columns. It has no contact person, mobile,
    // fax or mail.
    for (const QString& service : services) {
        rows.add({service, QVariant(), service, localPhone(rng), QVariant(), QVariant(), QVariant(),
                  address(rng), QStringLiteral("Emergency and harbour numbers")});
    }
    std::vector<QString> companies;
    std::set<QString> taken;
    // The count starts after the services, so the table holds the larger of profile_.contacts and
    // five rows. For example, the demo's 40 gives five services and 35 others.
    for (int i = static_cast<int>(services.size()); i < profile_.contacts; ++i) {
        const Person person = makePerson(rng, pickNation(rng));
        const bool isCompany = rng.chance(0.55);
        QString company;
        if (isCompany) {
            // Redraws until the name is new. From attempt 21 on, the attempt number is appended,
            // so each retry tries a different name and the loop ends.
            for (int attempt = 0; company.isEmpty() || taken.count(company) > 0; ++attempt) {
                company = rng.pick(words::companyFirstWords()) + QLatin1Char(' ') +
                          rng.pick(words::companyTrades());
                if (attempt > 20) {
                    company += QStringLiteral(" %1").arg(attempt);
                }
            }
            taken.insert(company);
            companies.push_back(company);
        } else if (!companies.empty() && rng.chance(0.4)) {
            company = rng.pick(companies);
        }
        QString mail;
        // 85% of contacts have mail. Companies get info@ plus the slug of their name, and people
        // get an address built from their own name.
        if (rng.chance(0.85)) {
            mail = isCompany ? QStringLiteral("info@") + slug(company) + QLatin1Char('.') +
                                   rng.pick(words::emailDomains())
                             : email(rng, person);
        }
        // For a company, the display name is the company and the contact person is always named. A
        // private contact is named in the contact column only 30% of the time.
        rows.add({
            isCompany ? company : person.name(),
            isCompany || rng.chance(0.3) ? QVariant(person.name()) : QVariant(),
            company.isEmpty() ? QVariant() : QVariant(company),
            localPhone(rng),
            rng.chance(0.6) ? QVariant(phone(rng, person.nation)) : QVariant(),
            rng.chance(0.2) ? QVariant(localPhone(rng)) : QVariant(),
            mail,
            rng.chance(0.7) ? QVariant(address(rng)) : QVariant(),
            rng.chance(0.4) ? QVariant(rng.pick(words::contactNotes())) : QVariant(),
        });
    }
}

}  // namespace samplegen

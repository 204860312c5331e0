/*
 * Writes one staff member's or customer's logged dives as a UDDF logbook. write reads the owner
 * and any certifications, then in one statement every dived row of the person's roster entries,
 * with its site and first gas mix. putInOrder sorts the rows, and dives lacking a date, start,
 * duration or depth are split off into leftOut. From the dives kept, write collects each site, mix
 * and roster entry once, then reads and numbers the buddies of those entries. Only then is the XML
 * written in UDDF order: generator, diver, divesite, gasdefinitions and profiledata. The dives
 * refer by id links to the definitions written before them.
 */
#include "dives/UddfExport.h"

#include <QHash>
#include <QSet>
#include <QTime>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <tuple>

#include "dives/DiveFormats.h"
#include "dives/SitePosition.h"
#include "store/Dates.h"
#include "store/Db.h"

namespace UddfExport {

namespace {

const QString kNamespace = QStringLiteral("http://www.streit.cc/uddf/3.2/");
// Pressures are written in pascals and depths in metres; these convert the logged bar or psi, and
// metres or feet.
constexpr double kPascalPerBar = 100000.0;
constexpr double kPascalPerPsi = 6894.757293168;
constexpr double kMetresPerFoot = 0.3048;

// Ten significant digits without trailing zeros, for example 18.288 or 20000000.
QString number(double value) {
    return QString::number(value, 'g', 10);
}

// A logged amount (depth, air): the logging window stores 0 for a box left empty, so only more
// than nothing was logged.
std::optional<double> logged(const RowView& r, int column) {
    // Null, text that is no number, infinite values and anything 0 or below all read as not
    // logged: "0" and "abc" give nothing, " 18.5 " gives 18.5.
    if (r.isNull(column)) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = r.text(column).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? std::optional<double>(value) : std::nullopt;
}

struct Name {
    QString first;
    QString last;
};

// The stored texts of a site; gps is parsed only when the site is written.
struct Site {
    QString name;
    QString area;
    QString country;
    QString gps;
};

// A gas as fractions of 1, defaulting to air. id is both the definition's id and the tank's link
// to it.
struct Mix {
    QString id;
    QString name;
    double o2 = 0.21;
    double n2 = 0.79;
    double he = 0;
};

// One dived row: one dive number of one roster entry on one trip.
struct Dive {
    qint64 tripId = 0;
    QString dateKey;
    QDate date;
    QString timeOfDay;  // "AM", "PM", "Night"
    int number = 0;
    qint64 detailsId = 0;
    qint64 entryId = 0;
    std::optional<int> start;    // minute of the day
    std::optional<int> minutes;  // duration
    std::optional<double> depth;
    std::optional<double> airIn;
    std::optional<double> airOut;
    qint64 siteId = -1;
    Mix mix;
    int ofDay = 0;  // its place among the dives of its day, from 1

    // Air pressures are optional. The date, start, duration and depth are required, and a dive
    // missing any of them goes to leftOut.
    bool writable() const { return date.isValid() && start && minutes && depth; }
};

// Reads o2, n2 and he percentages from three consecutive columns starting at column. No o2 means
// air. No helium is 0, and no n2 is the remainder, never below 0: o2 32 with n2 and he null gives
// 0.32/0.68/0, id mix-32-0, name EAN32. After rounding to whole percents, 21 with no helium is air
// again, and 18 with 45 helium gives Trimix 18/45.
Mix mixOf(const RowView& r, int column) {
    Mix m;
    if (r.isNull(column)) {
        m.id = QStringLiteral("air");
        m.name = QStringLiteral("air");
        return m;
    }
    const double o2 = r.real(column) / 100.0;
    const double he = r.isNull(column + 2) ? 0.0 : r.real(column + 2) / 100.0;
    const double n2 = r.isNull(column + 1) ? std::max(0.0, 1.0 - o2 - he) : r.real(column + 1) / 100.0;
    m.o2 = o2;
    m.n2 = n2;
    m.he = he;
    const int o2Percent = qRound(o2 * 100);
    const int hePercent = qRound(he * 100);
    if (hePercent == 0 && o2Percent == 21) {
        m.id = QStringLiteral("air");
        m.name = QStringLiteral("air");
        return m;
    }
    m.id = QStringLiteral("mix-%1-%2").arg(o2Percent).arg(hePercent);
    m.name = hePercent > 0 ? QStringLiteral("Trimix %1/%2").arg(o2Percent).arg(hePercent)
                           : QStringLiteral("EAN%1").arg(o2Percent);
    return m;
}

int timeOfDayRank(const QString& time) {
    static const QStringList order{QStringLiteral("am"), QStringLiteral("pm"),
                                   QStringLiteral("night")};
    // Case and surrounding blanks are ignored; an unknown text ranks 3, after night.
    const qsizetype at = order.indexOf(time.trimmed().toLower());
    return at < 0 ? static_cast<int>(order.size()) : static_cast<int>(at);
}

// A day's trips in the order they were dived: by the first time in logged on each, then by the
// time of day chosen for it; each trip's dives by their number, whether timed or not.
void putInOrder(std::vector<Dive>& dives) {
    // The earliest start logged on each trip; a trip with no start has no entry here.
    QHash<qint64, int> firstStart;
    for (const Dive& d : dives) {
        if (d.start) {
            const int known = firstStart.value(d.tripId, *d.start);
            firstStart[d.tripId] = std::min(known, *d.start);
        }
    }
    // Untimed trips get minute 1440, which places them after every timed trip of that day.
    constexpr int kUntimed = 24 * 60;
    // The yyyymmdd date key sorts by day. All dives of a trip share the first four keys, so each
    // trip's dives stay together, which the repetition groups in write rely on. detailsId orders
    // rows with equal dive numbers. A trip first timed at 09:00 sorts before one first timed at
    // 10:00, whatever their times of day.
    const auto key = [&](const Dive& d) {
        return std::make_tuple(d.dateKey, firstStart.value(d.tripId, kUntimed),
                               timeOfDayRank(d.timeOfDay), d.tripId, d.number, d.detailsId);
    };
    std::sort(dives.begin(), dives.end(),
              [&](const Dive& a, const Dive& b) { return key(a) < key(b); });
    QString day;
    int count = 0;
    // The count starts again at 1 at each new date key, in the sorted order.
    for (Dive& d : dives) {
        count = d.dateKey == day ? count + 1 : 1;
        day = d.dateKey;
        d.ofDay = count;
    }
}

void textElement(QXmlStreamWriter& xml, const QString& name, const QString& text) {
    xml.writeTextElement(kNamespace, name, text);
}

// An empty link element whose ref names an id defined earlier in the document.
void link(QXmlStreamWriter& xml, const QString& ref) {
    xml.writeEmptyElement(kNamespace, QStringLiteral("link"));
    xml.writeAttribute(QStringLiteral("ref"), ref);
}

void personal(QXmlStreamWriter& xml, const Name& name) {
    xml.writeStartElement(kNamespace, QStringLiteral("personal"));
    textElement(xml, QStringLiteral("firstname"), name.first);
    textElement(xml, QStringLiteral("lastname"), name.last);
    xml.writeEndElement();
}

}  // namespace

Result write(Db& db, Whose whose, qint64 personId, const Options& options) {
    const bool staff = whose == Whose::Staff;
    // The roster column that links an entry to the person; it is pasted into the text of both
    // roster queries.
    const QString column = staff ? QStringLiteral("staff_id") : QStringLiteral("diver_id");

    // The owner.
    Name owner;
    QString role;
    if (staff) {
        // LEFT JOIN, so a staff member without a type still gives a name and role stays empty. An
        // id that is not stored leaves the owner's names empty.
        db.each(QStringLiteral("SELECT s.first_name, s.last_name, t.type FROM staff s "
                               "LEFT JOIN staff_types t ON t.id = s.type WHERE s.id = ?"),
                {Db::id(personId)}, [&](const RowView& r) {
                    owner = {r.text(0), r.text(1)};
                    role = r.text(2);
                });
    } else {
        db.each(QStringLiteral("SELECT first_name, last_name FROM Customers WHERE id = ?"),
                {Db::id(personId)}, [&](const RowView& r) { owner = {r.text(0), r.text(1)}; });
    }
    struct Certification {
        QString agency;
        QString number;
    };
    std::vector<Certification> certifications;
    // Certifications are read for staff only, so a customer owner gets no education element.
    if (staff) {
        db.each(QStringLiteral("SELECT a.name, sa.agency_no FROM staff_agencies sa "
                               "JOIN agencies a ON a.id = sa.agency_id WHERE sa.staff_id = ? "
                               "ORDER BY sa.id"),
                {Db::id(personId)},
                [&](const RowView& r) { certifications.push_back({r.text(0), r.text(1)}); });
    }

    // The dives, with their sites and gas, in one statement.
    std::vector<Dive> dives;
    std::map<qint64, Site> sitesSeen;
    // One row per dive-details row with dived nonzero. dive_number picks which of divesite1 to
    // divesite4 is the site, and every dive of an entry takes that entry's lowest-id gas mix. t.id
    // comes last, as column 18, after the three gas columns that mixOf reads from column 15.
    db.each(QStringLiteral("SELECT d.id, d.date, d.time, t.dive_number, t.time_in, t.time_out, "
                           "t.max_depth, t.air_in, t.air_out, l.id, s.id, s.name, s.location, "
                           "s.country, s.gps, g.o2mix, g.n2mix, g.hemix, t.id "
                           "FROM triplist l "
                           "JOIN triplist_dive_details t ON t.triplist_id = l.id "
                           "JOIN dives d ON d.id = l.dive_id "
                           "LEFT JOIN dive_sites s ON s.id = CASE t.dive_number "
                           "WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 "
                           "WHEN 3 THEN d.divesite3 WHEN 4 THEN d.divesite4 END "
                           "LEFT JOIN triplist_gasmixes g ON g.id = (SELECT min(id) FROM "
                           "triplist_gasmixes WHERE triplist_id = l.id) "
                           "WHERE l.") +
                column + QStringLiteral(" = ? AND t.dived <> 0"),
            {Db::id(personId)}, [&](const RowView& r) {
                Dive d;
                d.tripId = r.integer(0);
                d.dateKey = r.text(1);
                d.date = Dates::fromDateKey(d.dateKey);
                d.timeOfDay = r.text(2);
                d.number = static_cast<int>(r.integer(3));
                const QString timeIn = r.text(4);
                d.start = DiveFormats::minuteOfDay(timeIn);
                d.minutes = DiveFormats::minutes(timeIn, r.text(5));
                d.depth = logged(r, 6);
                d.airIn = logged(r, 7);
                d.airOut = logged(r, 8);
                d.entryId = r.integer(9);
                if (!r.isNull(10)) {
                    d.siteId = r.integer(10);
                    // Each site's texts are kept once by id, whether or not any of its dives is
                    // written.
                    sitesSeen[d.siteId] = {r.text(11), r.text(12), r.text(13), r.text(14)};
                }
                d.mix = mixOf(r, 15);
                d.detailsId = r.integer(18);
                dives.push_back(std::move(d));
            });
    // Sorted before the split, so the written dives and leftOut both keep the dived order.
    putInOrder(dives);

    Result result;
    std::vector<const Dive*> written;
    for (const Dive& d : dives) {
        if (d.writable()) {
            written.push_back(&d);
        } else {
            result.leftOut.push_back({d.dateKey, d.number});
        }
    }
    if (written.empty()) {
        // With nothing written, document stays empty and dives stays 0, while leftOut lists every
        // dive read.
        return result;
    }

    // What the written dives refer to, each defined once.
    std::map<qint64, const Site*> sites;
    std::map<QString, Mix> mixes;
    QSet<qint64> entries;
    for (const Dive* d : written) {
        if (d->siteId >= 0) {
            // Points into sitesSeen, which no longer changes, so the pointers stay valid while
            // writing. std::map writes the sites in ascending id order.
            sites[d->siteId] = &sitesSeen[d->siteId];
        }
        // A mix is defined only for dives with a start pressure, the only dives that write a tank
        // linking to it. emplace keeps the first mix of an id, so mixes that round to the same
        // percents share one definition.
        if (d->airIn) {
            mixes.emplace(d->mix.id, d->mix);
        }
        entries.insert(d->entryId);
    }

    // The buddies: the others in the same group (1 to 20) on each trip, by the names stored for
    // the customer or staff member; someone on the roster by name only is known by that name.
    struct Buddy {
        QString key;  // "c" and the customer's id, "s" and the staff member's, "w" and a name
        Name name;
    };
    QHash<QString, Name> buddyNames;
    QHash<qint64, QStringList> buddiesOfEntry;  // roster entry -> buddy keys
    const QString ownerKey = (staff ? QStringLiteral("s") : QStringLiteral("c")) +
                             QString::number(personId);
    // Pairs each of the person's entries in a group from 1 to 20 with every other entry of that
    // trip and group; entries in group 99 get no buddies. Rows come ordered by the other entry's
    // id, so the first row for a buddy decides the name kept.
    db.each(QStringLiteral("SELECT me.id, other.name, c.id, c.first_name, c.last_name, s.id, "
                           "s.first_name, s.last_name FROM triplist me "
                           "JOIN triplist other ON other.dive_id = me.dive_id "
                           "AND other.\"group\" = me.\"group\" AND other.id <> me.id "
                           "LEFT JOIN Customers c ON c.id = other.diver_id "
                           "LEFT JOIN staff s ON s.id = other.staff_id "
                           "WHERE me.") +
                column +
                QStringLiteral(" = ? AND me.\"group\" BETWEEN 1 AND 20 ORDER BY other.id"),
            {Db::id(personId)}, [&](const RowView& r) {
                const qint64 entry = r.integer(0);
                // Only entries with a written dive get buddies, so every buddy defined has a dive
                // that links to them.
                if (!entries.contains(entry)) {
                    return;
                }
                Buddy b;
                // A customer link wins over a staff link. The key is the letter followed by the id
                // as text, for example "c42".
                if (!r.isNull(2)) {
                    b = {QStringLiteral("c") + r.text(2),
                         {r.text(3).trimmed(), r.text(4).trimmed()}};
                } else if (!r.isNull(5)) {
                    b = {QStringLiteral("s") + r.text(5),
                         {r.text(6).trimmed(), r.text(7).trimmed()}};
                }
                const QString shown = r.text(1).simplified();
                // A linked record with blank names keeps its c or s key but is named by the roster
                // text. An unlinked entry is keyed by that text, so two unlinked entries with one
                // name are one buddy.
                if (b.key.isEmpty() || (b.name.first.isEmpty() && b.name.last.isEmpty())) {
                    // Which words of a typed name are the last name cannot be told: all of it
                    // is given as the first name, the one a buddy is called by.
                    if (shown.isEmpty()) {
                        return;
                    }
                    if (b.key.isEmpty()) {
                        b.key = QStringLiteral("w") + shown;
                    }
                    b.name = {shown, QString()};
                }
                // Another entry linked to the owner's own record is not listed as the owner's
                // buddy.
                if (b.key == ownerKey) {
                    return;
                }
                if (!buddyNames.contains(b.key)) {
                    buddyNames.insert(b.key, b.name);
                }
                QStringList& ofEntry = buddiesOfEntry[entry];
                // Each buddy is listed once per entry, even when several rows name them.
                if (!ofEntry.contains(b.key)) {
                    ofEntry << b.key;
                }
            });
    // Numbered in the order the written dives first meet them. A busy instructor has dived
    // with thousands of people: the numbers are looked up, not searched for.
    QStringList buddyOrder;
    QHash<QString, int> buddyNumber;
    // Walks the written dives in order, so buddy-1 is the first buddy of the earliest written
    // dive.
    for (const Dive* d : written) {
        for (const QString& key : buddiesOfEntry.value(d->entryId)) {
            if (!buddyNumber.contains(key)) {
                buddyOrder << key;
                buddyNumber.insert(key, static_cast<int>(buddyOrder.size()));
            }
        }
    }
    const auto buddyId = [&buddyNumber](const QString& key) {
        // Gives buddy-1, buddy-2 and so on; every key asked for here has already been numbered
        // above.
        return QStringLiteral("buddy-%1").arg(buddyNumber.value(key));
    };

    QXmlStreamWriter xml(&result.document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // The namespace is declared once as the default, and every element is written in it.
    xml.writeDefaultNamespace(kNamespace);
    xml.writeStartElement(kNamespace, QStringLiteral("uddf"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("3.2.3"));

    xml.writeStartElement(kNamespace, QStringLiteral("generator"));
    textElement(xml, QStringLiteral("name"), QStringLiteral("Tidewrangle Vevu Divize"));
    textElement(xml, QStringLiteral("type"), QStringLiteral("logbook"));
    textElement(xml, QStringLiteral("version"), options.version);
    // options.now is written as yyyy-MM-ddTHH:mm:ss with no zone.
    textElement(xml, QStringLiteral("datetime"),
                options.now.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    xml.writeEndElement();

    xml.writeStartElement(kNamespace, QStringLiteral("diver"));
    xml.writeStartElement(kNamespace, QStringLiteral("owner"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("owner"));
    personal(xml, owner);
    if (!certifications.empty()) {
        xml.writeStartElement(kNamespace, QStringLiteral("education"));
        for (const Certification& c : certifications) {
            xml.writeStartElement(kNamespace, QStringLiteral("certification"));
            // Each certification gets the staff member's type as its level, or Staff when the type
            // is blank or missing.
            textElement(xml, QStringLiteral("level"),
                        role.isEmpty() ? QStringLiteral("Staff") : role);
            if (!c.number.isEmpty()) {
                textElement(xml, QStringLiteral("certificatenumber"), c.number);
            }
            textElement(xml, QStringLiteral("organization"), c.agency);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();  // owner
    for (const QString& key : buddyOrder) {
        xml.writeStartElement(kNamespace, QStringLiteral("buddy"));
        xml.writeAttribute(QStringLiteral("id"), buddyId(key));
        personal(xml, buddyNames.value(key));
        xml.writeEndElement();
    }
    xml.writeEndElement();  // diver

    // The section is written only when some written dive has a site, and each site is referred to
    // as site-<id>.
    if (!sites.empty()) {
        xml.writeStartElement(kNamespace, QStringLiteral("divesite"));
        for (const auto& [id, site] : sites) {
            xml.writeStartElement(kNamespace, QStringLiteral("site"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("site-%1").arg(id));
            textElement(xml, QStringLiteral("name"), site->name);
            // A GPS text that does not parse leaves out the coordinates but still writes the site.
            const std::optional<SitePosition::Position> position = SitePosition::parse(site->gps);
            if (!site->area.isEmpty() || !site->country.isEmpty() || position) {
                xml.writeStartElement(kNamespace, QStringLiteral("geography"));
                textElement(xml, QStringLiteral("location"), site->area);
                if (!site->country.isEmpty()) {
                    xml.writeStartElement(kNamespace, QStringLiteral("address"));
                    textElement(xml, QStringLiteral("country"), site->country);
                    xml.writeEndElement();
                }
                if (position) {
                    textElement(xml, QStringLiteral("latitude"), number(position->latitude));
                    textElement(xml, QStringLiteral("longitude"), number(position->longitude));
                }
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }

    if (!mixes.empty()) {
        xml.writeStartElement(kNamespace, QStringLiteral("gasdefinitions"));
        for (const auto& [id, mix] : mixes) {
            xml.writeStartElement(kNamespace, QStringLiteral("mix"));
            xml.writeAttribute(QStringLiteral("id"), id);
            textElement(xml, QStringLiteral("name"), mix.name);
            textElement(xml, QStringLiteral("o2"), number(mix.o2));
            textElement(xml, QStringLiteral("n2"), number(mix.n2));
            textElement(xml, QStringLiteral("he"), number(mix.he));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }

    // With options.imperial, air is read as psi and depth as feet: 3000 psi writes 20684271.88 Pa
    // and 60 ft writes 18.288 m. Metric 200 bar writes 20000000 Pa.
    const double pascalPerUnit = options.imperial ? kPascalPerPsi : kPascalPerBar;
    const double metresPerUnit = options.imperial ? kMetresPerFoot : 1.0;
    xml.writeStartElement(kNamespace, QStringLiteral("profiledata"));
    qint64 openTrip = -1;
    for (const Dive* d : written) {
        // After putInOrder the dives of a trip are adjacent, so a trip's group opens at its first
        // dive and closes when the next trip starts. The last group is closed after the loop;
        // written cannot be empty here.
        if (d->tripId != openTrip) {
            if (openTrip >= 0) {
                xml.writeEndElement();  // repetitiongroup
            }
            xml.writeStartElement(kNamespace, QStringLiteral("repetitiongroup"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("trip-%1").arg(d->tripId));
            openTrip = d->tripId;
        }
        xml.writeStartElement(kNamespace, QStringLiteral("dive"));
        // Dive ids come from the dive-details row id, one per row.
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("dive-%1").arg(d->detailsId));
        xml.writeStartElement(kNamespace, QStringLiteral("informationbeforedive"));
        if (d->siteId >= 0) {
            link(xml, QStringLiteral("site-%1").arg(d->siteId));
        }
        for (const QString& key : buddiesOfEntry.value(d->entryId)) {
            link(xml, buddyId(key));
        }
        textElement(xml, QStringLiteral("divenumberofday"), QString::number(d->ofDay));
        // Date and time apart: as a local date-time, a time in the hour skipped when clocks go
        // forward would move.
        textElement(xml, QStringLiteral("datetime"),
                    d->date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('T') +
                        QTime(*d->start / 60, *d->start % 60)
                            .toString(QStringLiteral("HH:mm:ss")));
        xml.writeEndElement();

        // A tank must give its start pressure: without one there is no tank to describe.
        if (d->airIn) {
            // The tank links to the dive's mix, which was defined above for exactly these dives.
            xml.writeStartElement(kNamespace, QStringLiteral("tankdata"));
            link(xml, d->mix.id);
            textElement(xml, QStringLiteral("tankpressurebegin"),
                        number(*d->airIn * pascalPerUnit));
            // An end pressure is written only when one was logged as well.
            if (d->airOut) {
                textElement(xml, QStringLiteral("tankpressureend"),
                            number(*d->airOut * pascalPerUnit));
            }
            xml.writeEndElement();
        }

        xml.writeStartElement(kNamespace, QStringLiteral("informationafterdive"));
        // Depth is converted to metres and duration from minutes to seconds: 45 minutes writes
        // 2700.
        textElement(xml, QStringLiteral("greatestdepth"), number(*d->depth * metresPerUnit));
        textElement(xml, QStringLiteral("diveduration"), number(*d->minutes * 60.0));
        xml.writeEndElement();
        xml.writeEndElement();  // dive
        // result.dives counts only the dives written, never those in leftOut.
        ++result.dives;
    }
    // Closes the last trip's group.
    xml.writeEndElement();  // repetitiongroup
    xml.writeEndElement();  // profiledata
    xml.writeEndElement();  // uddf
    xml.writeEndDocument();
    return result;
}

}  // namespace UddfExport

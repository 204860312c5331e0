#include "dives/UddfExport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTime>
#include <QXmlStreamWriter>
#include <cmath>
#include <map>

#include "dives/DiveFormats.h"
#include "store/Dates.h"
#include "store/Db.h"

namespace UddfExport {

namespace {

const QString kNamespace = QStringLiteral("http://www.streit.cc/uddf/3.2/");
constexpr double kPascalPerBar = 100000.0;
constexpr double kPascalPerPsi = 6894.757293168;
constexpr double kMetresPerFoot = 0.3048;

// A number the schema requires where the log holds none: the schema's own "not a number", so
// that nothing unknown is ever written as zero.
QString number(double value) {
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return QString::number(value, 'g', 10);
}

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

struct Name {
    QString first;
    QString last;
};

// A roster name is one text: its last word is taken as the last name.
Name splitName(const QString& full) {
    const QString trimmed = full.simplified();
    const qsizetype space = trimmed.lastIndexOf(QLatin1Char(' '));
    if (space < 0) {
        return {trimmed, QString()};
    }
    return {trimmed.left(space), trimmed.mid(space + 1)};
}

struct Site {
    QString name;
    QString area;
    QString country;
    QString gps;
};

struct Mix {
    QString id;
    QString name;
    double o2 = 0.21;
    double n2 = 0.79;
    double he = 0;
};

struct Dive {
    qint64 tripId = 0;
    QString date;  // yyyymmdd
    QString time;
    int number = 0;
    QString timeIn;
    QString timeOut;
    QString maxDepth;
    double airIn = 0;
    double airOut = 0;
    qint64 entryId = 0;
    qint64 siteId = -1;
    QString mixId;
};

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

// "2026-01-02T10:05:00" from the trip's date key and the time in; midnight of that day when the
// time in is no time (the schema needs a date and time for every dive).
QString dateTime(const QString& dateKey, const QString& timeIn) {
    const QDate date = Dates::fromDateKey(dateKey);
    QTime time = QTime::fromString(timeIn.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid()) {
        time = QTime(0, 0);
    }
    return QDateTime(date.isValid() ? date : QDate(1970, 1, 1), time)
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

void textElement(QXmlStreamWriter& xml, const QString& name, const QString& text) {
    xml.writeTextElement(kNamespace, name, text);
}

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

std::optional<Position> parseGps(const QString& text) {
    const QString t = text.trimmed();
    const auto valid = [](Position p) -> std::optional<Position> {
        if (std::abs(p.latitude) > 90 || std::abs(p.longitude) > 180) {
            return std::nullopt;
        }
        return p;
    };
    // Two signed decimals: "-8.2739, 115.5945".
    static const QRegularExpression decimal(
        QStringLiteral(R"(^([+-]?\d+(?:\.\d+)?)\s*[,;\s]\s*([+-]?\d+(?:\.\d+)?)$)"));
    if (const QRegularExpressionMatch m = decimal.match(t); m.hasMatch()) {
        return valid({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    // Degrees, minutes and seconds with a hemisphere letter after each, or before each:
    // "8°16'26"S 115°35'40"E", "N 35°54.5' W 5°20.1'".
    const QString c = QStringLiteral(
        R"((\d+(?:\.\d+)?)\s*[°º]\s*(?:(\d+(?:\.\d+)?)\s*['′]\s*)?(?:(\d+(?:\.\d+)?)\s*(?:["″]|'')\s*)?)");
    static const QRegularExpression after(
        QStringLiteral("^") + c + QStringLiteral(R"(([NSEW])\s*[,;]?\s*)") + c +
            QStringLiteral(R"(([NSEW])$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression before(
        QStringLiteral(R"(^([NSEW])\s*)") + c + QStringLiteral(R"(\s*[,;]?\s*([NSEW])\s*)") +
            c + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto degrees = [](const QRegularExpressionMatch& m, int first) {
        return m.captured(first).toDouble() + m.captured(first + 1).toDouble() / 60.0 +
               m.captured(first + 2).toDouble() / 3600.0;
    };
    std::vector<std::pair<double, QChar>> found;
    if (const QRegularExpressionMatch m = after.match(t); m.hasMatch()) {
        found = {{degrees(m, 1), m.captured(4).toUpper()[0]},
                 {degrees(m, 5), m.captured(8).toUpper()[0]}};
    } else if (const QRegularExpressionMatch b = before.match(t); b.hasMatch()) {
        found = {{degrees(b, 2), b.captured(1).toUpper()[0]},
                 {degrees(b, 6), b.captured(5).toUpper()[0]}};
    } else {
        return std::nullopt;
    }
    for (auto& [value, hemisphere] : found) {
        if (hemisphere == QLatin1Char('S') || hemisphere == QLatin1Char('W')) {
            value = -value;
        }
    }
    const bool firstIsLatitude = found[0].second == QLatin1Char('N') ||
                                 found[0].second == QLatin1Char('S');
    const bool secondIsLatitude = found[1].second == QLatin1Char('N') ||
                                  found[1].second == QLatin1Char('S');
    if (firstIsLatitude == secondIsLatitude) {
        return std::nullopt;
    }
    return firstIsLatitude ? valid({found[0].first, found[1].first})
                           : valid({found[1].first, found[0].first});
}

Result write(Db& db, Whose whose, qint64 personId, const Options& options) {
    const bool staff = whose == Whose::Staff;
    const QString column = staff ? QStringLiteral("staff_id") : QStringLiteral("diver_id");

    // The owner.
    Name owner;
    QString role;
    if (staff) {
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
    if (staff) {
        db.each(QStringLiteral("SELECT a.name, sa.agency_no FROM staff_agencies sa "
                               "JOIN agencies a ON a.id = sa.agency_id WHERE sa.staff_id = ? "
                               "ORDER BY sa.id"),
                {Db::id(personId)},
                [&](const RowView& r) { certifications.push_back({r.text(0), r.text(1)}); });
    }

    // The dives, with their sites and gas, in one statement.
    std::vector<Dive> dives;
    std::map<qint64, Site> sites;
    std::map<QString, Mix> mixes;
    db.each(QStringLiteral("SELECT d.id, d.date, d.time, t.dive_number, t.time_in, t.time_out, "
                           "t.max_depth, t.air_in, t.air_out, l.id, s.id, s.name, s.location, "
                           "s.country, s.gps, g.o2mix, g.n2mix, g.hemix "
                           "FROM triplist l "
                           "JOIN triplist_dive_details t ON t.triplist_id = l.id "
                           "JOIN dives d ON d.id = l.dive_id "
                           "LEFT JOIN dive_sites s ON s.id = CASE t.dive_number "
                           "WHEN 1 THEN d.divesite1 WHEN 2 THEN d.divesite2 "
                           "WHEN 3 THEN d.divesite3 WHEN 4 THEN d.divesite4 END "
                           "LEFT JOIN triplist_gasmixes g ON g.id = (SELECT min(id) FROM "
                           "triplist_gasmixes WHERE triplist_id = l.id) "
                           "WHERE l.") +
                column +
                QStringLiteral(" = ? AND t.dived <> 0 ORDER BY d.date, d.id, t.dive_number"),
            {Db::id(personId)}, [&](const RowView& r) {
                Dive d;
                d.tripId = r.integer(0);
                d.date = r.text(1);
                d.time = r.text(2);
                d.number = static_cast<int>(r.integer(3));
                d.timeIn = r.text(4);
                d.timeOut = r.text(5);
                d.maxDepth = r.text(6);
                d.airIn = r.isNull(7) ? 0 : r.real(7);
                d.airOut = r.isNull(8) ? 0 : r.real(8);
                d.entryId = r.integer(9);
                if (!r.isNull(10)) {
                    d.siteId = r.integer(10);
                    sites[d.siteId] = {r.text(11), r.text(12), r.text(13), r.text(14)};
                }
                const Mix mix = mixOf(r, 15);
                mixes.emplace(mix.id, mix);
                d.mixId = mix.id;
                dives.push_back(std::move(d));
            });
    if (dives.empty()) {
        return {};
    }

    // The buddies: the others in the same group (1 to 20) on each trip.
    QHash<qint64, QStringList> buddiesOfEntry;
    db.each(QStringLiteral("SELECT me.id, other.name FROM triplist me "
                           "JOIN triplist other ON other.dive_id = me.dive_id "
                           "AND other.\"group\" = me.\"group\" AND other.id <> me.id "
                           "WHERE me.") +
                column +
                QStringLiteral(" = ? AND me.\"group\" BETWEEN 1 AND 20 ORDER BY other.id"),
            {Db::id(personId)}, [&](const RowView& r) {
                const QString name = r.text(1).simplified();
                if (!name.isEmpty()) {
                    buddiesOfEntry[r.integer(0)] << name;
                }
            });
    QStringList buddyNames;
    for (const Dive& d : dives) {
        for (const QString& name : buddiesOfEntry.value(d.entryId)) {
            if (!buddyNames.contains(name)) {
                buddyNames << name;
            }
        }
    }
    const auto buddyId = [&buddyNames](const QString& name) {
        return QStringLiteral("buddy-%1").arg(buddyNames.indexOf(name) + 1);
    };

    Result result;
    QXmlStreamWriter xml(&result.document);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kNamespace);
    xml.writeStartElement(kNamespace, QStringLiteral("uddf"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("3.2.3"));

    xml.writeStartElement(kNamespace, QStringLiteral("generator"));
    textElement(xml, QStringLiteral("name"), QStringLiteral("Tidewrangle Vevu Divize"));
    textElement(xml, QStringLiteral("type"), QStringLiteral("logbook"));
    textElement(xml, QStringLiteral("version"), options.version);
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
    for (const QString& name : buddyNames) {
        xml.writeStartElement(kNamespace, QStringLiteral("buddy"));
        xml.writeAttribute(QStringLiteral("id"), buddyId(name));
        personal(xml, splitName(name));
        xml.writeEndElement();
    }
    xml.writeEndElement();  // diver

    if (!sites.empty()) {
        xml.writeStartElement(kNamespace, QStringLiteral("divesite"));
        for (const auto& [id, site] : sites) {
            xml.writeStartElement(kNamespace, QStringLiteral("site"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("site-%1").arg(id));
            textElement(xml, QStringLiteral("name"), site.name);
            const std::optional<Position> position = parseGps(site.gps);
            if (!site.area.isEmpty() || !site.country.isEmpty() || position) {
                xml.writeStartElement(kNamespace, QStringLiteral("geography"));
                textElement(xml, QStringLiteral("location"), site.area);
                if (!site.country.isEmpty()) {
                    xml.writeStartElement(kNamespace, QStringLiteral("address"));
                    textElement(xml, QStringLiteral("country"), site.country);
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

    const double pascalPerUnit = options.imperial ? kPascalPerPsi : kPascalPerBar;
    xml.writeStartElement(kNamespace, QStringLiteral("profiledata"));
    qint64 openTrip = -1;
    for (const Dive& d : dives) {
        if (d.tripId != openTrip) {
            if (openTrip >= 0) {
                xml.writeEndElement();  // repetitiongroup
            }
            xml.writeStartElement(kNamespace, QStringLiteral("repetitiongroup"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("trip-%1").arg(d.tripId));
            openTrip = d.tripId;
        }
        xml.writeStartElement(kNamespace, QStringLiteral("dive"));
        xml.writeAttribute(QStringLiteral("id"),
                           QStringLiteral("dive-%1-%2").arg(d.entryId).arg(d.number));
        xml.writeStartElement(kNamespace, QStringLiteral("informationbeforedive"));
        if (d.siteId >= 0) {
            link(xml, QStringLiteral("site-%1").arg(d.siteId));
        }
        for (const QString& name : buddiesOfEntry.value(d.entryId)) {
            link(xml, buddyId(name));
        }
        if (d.number > 0) {
            textElement(xml, QStringLiteral("divenumberofday"), QString::number(d.number));
        }
        textElement(xml, QStringLiteral("datetime"), dateTime(d.date, d.timeIn));
        xml.writeEndElement();

        xml.writeStartElement(kNamespace, QStringLiteral("tankdata"));
        link(xml, d.mixId);
        textElement(xml, QStringLiteral("tankpressurebegin"),
                    number(d.airIn > 0 ? d.airIn * pascalPerUnit : std::nan("")));
        if (d.airOut > 0) {
            textElement(xml, QStringLiteral("tankpressureend"), number(d.airOut * pascalPerUnit));
        }
        xml.writeEndElement();

        xml.writeStartElement(kNamespace, QStringLiteral("informationafterdive"));
        const std::optional<double> depth = readNumber(d.maxDepth);
        textElement(xml, QStringLiteral("greatestdepth"),
                    number(depth ? *depth * (options.imperial ? kMetresPerFoot : 1.0)
                                 : std::nan("")));
        const std::optional<int> minutes = DiveFormats::minutes(d.timeIn, d.timeOut);
        textElement(xml, QStringLiteral("diveduration"),
                    number(minutes ? *minutes * 60.0 : std::nan("")));
        xml.writeEndElement();
        xml.writeEndElement();  // dive
        ++result.dives;
    }
    if (openTrip >= 0) {
        xml.writeEndElement();
    }
    xml.writeEndElement();  // profiledata
    xml.writeEndElement();  // uddf
    xml.writeEndDocument();
    return result;
}

}  // namespace UddfExport

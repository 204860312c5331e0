/*
 * Holds the fixed word pools that the sample generator draws from: name sets per nationality,
 * dive-destination countries, equipment kinds, and plain lists of hotels, streets, towns, site
 * names, comments, clubs, boats, companies and mail domains. Each pool is written as
 * comma-separated literal text, split by list() into a QStringList, and kept in a function-local
 * static, so it is built on the first call and then shared with every later caller through a const
 * reference. Nationality records are put together by nation() from separate male, female and
 * family-name lists. familyName() then picks the male or female spelling of a family-name entry
 * that holds both forms joined by '|'.
 */
#include "samplegen/Words.h"

namespace samplegen::words {

namespace {

// The pools are written as comma-separated lists so that the data stays readable.
QStringList list(const char* csv) {
    // Splits on every comma, keeping empty parts and trimming nothing. So 'a, b' would give ' b'
    // with a leading space, an empty literal gives one empty string, and no entry can itself
    // contain a comma. Spaces inside an entry, as in 'de Jong' or 'Li Na', are kept. fromUtf8 is
    // used because the literals carry non-ASCII letters such as 'Müller' or 'Łukasz'.
    return QString::fromUtf8(csv).split(QLatin1Char(','));
}

// Packs one nationality into the Nationality aggregate in its declared field order. That order is:
// country name, dial code as text, the split male, female and family-name pools, then the integer
// weight passed through unchanged.
Nationality nation(const char* country, const char* dial, const char* male, const char* female,
                   const char* last, int weight) {
    // The braced list must follow the member order of Nationality. Swapping the male and female
    // arguments at a call site would silently swap the pools, because all three are plain comma
    // strings.
    return {QString::fromUtf8(country),
            QString::fromUtf8(dial),
            list(male),
            list(female),
            list(last),
            weight};
}

}  // namespace

// Built once on the first call as a function-local static, whose initialisation C++ runs exactly
// once even with concurrent callers. It is returned by const reference, so the table lives for the
// rest of the program and callers cannot change it. Records keep the order written below. Dial
// codes are not unique: United States and Canada both use "1". The Polish, Czech and Russian
// family-name pools hold some entries as 'male|female' pairs, which familyName() separates.
const std::vector<Nationality>& nationalities() {
    // Family names with an apostrophe are spelled with "`", as the program stores typed names.
    static const std::vector<Nationality> all = {
        nation("United Kingdom", "44",
               "Oliver,Harry,George,Jack,Thomas,James,William,Rhys,Callum,Owen,Alfie,Ben,Daniel,"
               "Graham,Nigel,Stuart,Gareth,Ewan",
               "Amelia,Isla,Poppy,Freya,Charlotte,Emily,Sophie,Lucy,Megan,Eilidh,Niamh,Hannah,"
               "Gemma,Fiona,Rosie,Kirsty,Bethan,Imogen",
               "Smith,Jones,Taylor,Brown,Williams,Wilson,Evans,Roberts,Walker,Wright,Hughes,"
               "Clarke,Patel,Hall,Green,Morgan,MacLeod,O`Neill,Fletcher,Pritchard,Ashworth,"
               "Crossley,Buckley,Whitfield",
               12),
        nation("Ireland", "353", "Ciaran,Padraig,Eoin,Declan,Cormac,Seamus,Niall,Oisin",
               "Aoife,Saoirse,Siobhan,Grainne,Roisin,Orla,Ciara,Maeve",
               "O`Brien,Murphy,Kelly,O`Sullivan,Walsh,Byrne,Ryan,O`Connor,Doyle,McCarthy,"
               "Gallagher,Fitzgerald,O`Reilly,Nolan",
               3),
        nation("United States", "1",
               "Tyler,Austin,Cody,Brandon,Logan,Ethan,Mason,Jacob,Dakota,Caleb,Hunter,Wyatt,"
               "Garrett,Trevor",
               "Madison,Brittany,Jessica,Ashley,Kayla,Hannah,Olivia,Abigail,Savannah,Taylor,"
               "Brooke,Kelsey,Morgan,Shelby",
               "Johnson,Miller,Davis,Garcia,Rodriguez,Martinez,Anderson,Thompson,White,Harris,"
               "Clark,Lewis,Robinson,Young,King,Scott,Nguyen,Hernandez,Campbell,Mitchell,Carter,"
               "Reyes,Sullivan,Okafor",
               10),
        nation("Canada", "1", "Liam,Noah,Gabriel,Owen,Félix,Samuel,Mathis,Connor",
               "Chloe,Emma,Léa,Maëlle,Rosalie,Ava,Charlotte,Juliette",
               "Tremblay,Gagnon,Roy,Côté,Bouchard,MacDonald,Fraser,Bergeron,Lavoie,Leblanc,"
               "Gauthier,Morin",
               3),
        nation("Australia", "61", "Jack,Lachlan,Cooper,Riley,Mitchell,Bailey,Hamish,Darcy,Kai",
               "Matilda,Chloe,Zoe,Ruby,Jasmine,Tahlia,Mia,Sienna,Georgia",
               "Nguyen,Kelly,Ryan,Murray,Bennett,Hayes,Stewart,Jenkins,Crawford,Fisher,"
               "O`Donnell,Papadopoulos,Rossetti",
               5),
        nation("New Zealand", "64", "Nikau,Tama,Hamish,Wiremu,Finn,Angus",
               "Aroha,Mere,Kiri,Ngaio,Isla,Tui", "Ngata,Parata,Tipene,Campbell,Fraser,Wallace", 1),
        nation("Germany", "49",
               "Lukas,Maximilian,Jonas,Felix,Leon,Paul,Tobias,Jürgen,Moritz,Florian,Stefan,"
               "Matthias,Dieter,Henrik",
               "Lena,Anna,Lea,Hannah,Sophie,Marie,Katrin,Sabine,Johanna,Ute,Franziska,Jana,"
               "Birgit,Carina",
               "Müller,Schmidt,Schneider,Fischer,Weber,Meyer,Wagner,Becker,Schulz,Hoffmann,Koch,"
               "Richter,Klein,Wolf,Schröder,Neumann,Zimmermann,Krüger,Hartmann,Lange,Vogel,"
               "Brandt",
               9),
        nation("Austria", "43", "Florian,Matthias,Lukas,Andreas,Christoph",
               "Lisa,Nina,Katharina,Theresa,Verena",
               "Gruber,Huber,Bauer,Steiner,Moser,Pichler,Hofer,Leitner", 1),
        nation("Switzerland", "41", "Reto,Urs,Beat,Luca,Noah,Adrian",
               "Corinne,Nadine,Seraina,Laura,Mirjam,Anouk",
               "Keller,Frei,Meier,Brunner,Baumann,Gerber,Zürcher,Rochat", 2),
        nation("Netherlands", "31", "Daan,Bram,Sem,Thijs,Jesse,Ruben,Joost,Maarten,Wouter",
               "Sanne,Fleur,Lotte,Anouk,Femke,Iris,Marloes,Eline,Noor",
               "de Jong,Jansen,de Vries,van den Berg,van Dijk,Bakker,Visser,Smit,Meijer,de Boer,"
               "Mulder,de Groot,Bos,Vos,Hendriks,van Leeuwen,Kuipers",
               5),
        nation("Belgium", "32", "Arne,Wout,Maxime,Thibault,Pieter,Lars",
               "Elke,Lien,Amélie,Margot,Fien,Hanne",
               "Peeters,Janssens,Maes,Jacobs,Willems,Dupont,Lambert,Claes,Wouters", 2),
        nation("France", "33",
               "Lucas,Hugo,Louis,Théo,Nathan,Antoine,Julien,Mathieu,Baptiste,Rémi,Yannick,Olivier",
               "Camille,Manon,Chloé,Léa,Inès,Margaux,Élodie,Pauline,Aurélie,Mathilde,Sandrine,"
               "Clémence",
               "Martin,Bernard,Dubois,Thomas,Robert,Richard,Petit,Durand,Leroy,Moreau,Simon,"
               "Laurent,Lefèvre,Michel,Garnier,Fontaine,Rousseau,D`Arcy,N`Diaye,Mercier",
               6),
        nation("Italy", "39",
               "Francesco,Alessandro,Lorenzo,Matteo,Andrea,Marco,Davide,Riccardo,Gianluca,Paolo",
               "Giulia,Chiara,Sofia,Martina,Federica,Elisa,Francesca,Valentina,Silvia,Alessia",
               "Rossi,Russo,Ferrari,Esposito,Bianchi,Romano,Colombo,Ricci,Marino,Greco,Bruno,"
               "Gallo,Conti,De Luca,Costa,D`Angelo,Mancini,Lombardi,Barbieri",
               5),
        nation("Spain", "34", "Hugo,Pablo,Alejandro,Daniel,Javier,Sergio,Íñigo,Álvaro,Jorge,Adrián",
               "Lucía,Martina,Paula,Carmen,Nerea,Alba,Marta,Irene,Ainhoa,Rocío",
               "García,Fernández,González,Rodríguez,López,Martínez,Sánchez,Pérez,Gómez,Martín,"
               "Jiménez,Ruiz,Hernández,Díaz,Moreno,Álvarez,Navarro,Etxeberria",
               5),
        nation("Portugal", "351", "João,Tiago,Rodrigo,Duarte,Miguel,Gonçalo",
               "Beatriz,Inês,Mariana,Leonor,Carolina,Matilde",
               "Silva,Santos,Ferreira,Pereira,Oliveira,Costa,Rodrigues,Martins,Sousa", 1),
        nation("Sweden", "46", "Oscar,William,Lucas,Hugo,Axel,Erik,Nils,Gustav",
               "Elsa,Alice,Maja,Ebba,Saga,Linnea,Astrid,Ingrid",
               "Andersson,Johansson,Karlsson,Nilsson,Eriksson,Larsson,Olsson,Persson,Svensson,"
               "Lindqvist,Ågren,Bergström",
               3),
        nation("Norway", "47", "Magnus,Sindre,Eirik,Håkon,Jonas,Ola",
               "Ingrid,Sigrid,Nora,Thea,Kari,Solveig",
               "Hansen,Johansen,Olsen,Larsen,Andersen,Pedersen,Nilsen,Haugen,Bakken", 2),
        nation("Denmark", "45", "Mads,Rasmus,Frederik,Mikkel,Søren,Anders",
               "Freja,Ida,Mette,Signe,Camilla,Louise",
               "Nielsen,Jensen,Christensen,Sørensen,Rasmussen,Jørgensen,Poulsen,Holm", 2),
        nation("Finland", "358", "Juha,Mikko,Eetu,Antti,Ville,Lauri",
               "Aino,Emmi,Helmi,Sanna,Laura,Veera",
               "Korhonen,Virtanen,Mäkinen,Nieminen,Hämäläinen,Laine,Koskinen,Heikkinen", 1),
        nation("Poland", "48", "Jakub,Kacper,Szymon,Wojciech,Łukasz,Piotr,Tomasz,Marcin",
               "Zuzanna,Julia,Maja,Agnieszka,Katarzyna,Magdalena,Joanna,Ewa",
               "Nowak,Kowalski|Kowalska,Wiśniewski|Wiśniewska,Wójcik,Kowalczyk,"
               "Kamiński|Kamińska,Lewandowski|Lewandowska,Zieliński|Zielińska,Woźniak",
               2),
        nation("Czechia", "420", "Jan,Tomáš,Jakub,Ondřej,Petr,Lukáš",
               "Tereza,Eliška,Lucie,Kateřina,Veronika,Barbora",
               "Novák|Nováková,Svoboda|Svobodová,Dvořák|Dvořáková,Černý|Černá,"
               "Procházka|Procházková,Kučera|Kučerová",
               1),
        nation("Russia", "7", "Alexei,Dmitri,Sergei,Ivan,Mikhail,Pavel,Nikolai,Artem",
               "Olga,Natalia,Anastasia,Ekaterina,Tatiana,Svetlana,Irina,Daria",
               "Smirnov|Smirnova,Kuznetsov|Kuznetsova,Popov|Popova,Volkov|Volkova,"
               "Sokolov|Sokolova,Lebedev|Lebedeva,Kozlov|Kozlova,Morozov|Morozova,"
               "Pavlov|Pavlova",
               3),
        nation("Israel", "972", "Yosef,Itai,Omer,Amit,Noam,Eitan,Yonatan",
               "Noa,Tamar,Maya,Shira,Yael,Adi,Michal",
               "Cohen,Levi,Mizrahi,Peretz,Biton,Friedman,Katz,Azoulay,Shapiro", 2),
        nation("Japan", "81", "Haruto,Sota,Ren,Takumi,Kenji,Hiroshi,Daiki,Yuto",
               "Yui,Hina,Sakura,Aoi,Yuko,Misaki,Haruka,Emi",
               "Sato,Suzuki,Takahashi,Tanaka,Watanabe,Ito,Yamamoto,Nakamura,Kobayashi,Kato,"
               "Yoshida,Yamada",
               4),
        nation("South Korea", "82", "Min-jun,Ji-ho,Do-yun,Seung-hyun,Jae-won,Hyun-woo",
               "Seo-yeon,Ha-eun,Ji-woo,Eun-ji,Soo-jin,Min-seo",
               "Kim,Lee,Park,Choi,Jung,Kang,Cho,Yoon,Jang,Lim", 3),
        nation("China", "86", "Wei,Hao,Lei,Jun,Yang,Zhiwei,Chen,Bo",
               "Fang,Jing,Xiu,Mei,Li Na,Yan,Xin,Ting",
               "Wang,Li,Zhang,Liu,Chen,Yang,Huang,Zhao,Wu,Zhou,Xu,Sun", 4),
        nation("Singapore", "65", "Darren,Marcus,Benjamin,Jun Jie,Wei Ming,Ryan",
               "Wei Ling,Jia Hui,Shu Fen,Rachel,Hui Min,Charmaine",
               "Tan,Lim,Lee,Ng,Ong,Wong,Goh,Chua,Teo", 2),
        nation("India", "91", "Aarav,Vihaan,Arjun,Rohan,Rahul,Karthik,Siddharth,Vikram",
               "Priya,Ananya,Diya,Kavya,Sneha,Meera,Ishita,Lakshmi",
               "Sharma,Patel,Iyer,Reddy,Nair,Gupta,Singh,Desai,Menon,Kapoor,Banerjee", 3),
        nation("Brazil", "55", "Miguel,Arthur,Heitor,Rafael,João,Gustavo,Thiago,Bruno",
               "Alice,Helena,Valentina,Beatriz,Larissa,Fernanda,Camila,Juliana",
               "Silva,Santos,Oliveira,Souza,Lima,Pereira,Ferreira,Almeida,Carvalho,Gonçalves,"
               "Ribeiro",
               3),
        nation("Mexico", "52", "Santiago,Mateo,Diego,Emiliano,Leonardo,Rodrigo",
               "Valentina,Camila,Ximena,Renata,Regina,Fernanda",
               "Hernández,González,Ramírez,Flores,Torres,Vargas,Castillo,Morales", 2),
        nation("Argentina", "54", "Joaquín,Tomás,Facundo,Agustín,Nicolás,Lautaro",
               "Florencia,Martina,Agustina,Sofía,Lucía,Micaela",
               "Fernández,Romero,Sosa,Acosta,Benítez,Medina,Herrera,Giménez", 2),
        nation("South Africa", "27", "Sipho,Pieter,Johan,Ruan,Kagiso,Themba,Wian",
               "Thandi,Annelie,Lerato,Zanele,Charlize,Nomvula,Marike",
               "van der Merwe,Botha,Nkosi,Dlamini,Pretorius,Naidoo,Mokoena,du Plessis,Khumalo,"
               "Venter",
               2),
        nation("Nigeria", "234", "Chinedu,Tunde,Emeka,Olumide,Ifeanyi",
               "Amaka,Ngozi,Funmilayo,Chiamaka,Adaeze", "Okafor,Adeyemi,Okonkwo,Balogun,Eze,Nwosu",
               1),
        nation("Philippines", "63", "Jose,Mark,Paolo,Jericho,Rommel,Carlo",
               "Maria,Angelica,Kristine,Bea,Joy,Camille",
               "Santos,Reyes,Cruz,Bautista,Ocampo,Mendoza,Villanueva,Dela Cruz,Aquino", 2),
        nation("Turkey", "90", "Emre,Burak,Mert,Can,Kerem,Onur", "Elif,Zeynep,Ayşe,Defne,Ece,Selin",
               "Yılmaz,Kaya,Demir,Şahin,Çelik,Öztürk,Aydın", 1),
    };
    // Handing out a reference rather than a copy means no call re-splits or copies the dozens of
    // name lists.
    return all;
}

// Returns the male or female spelling of one family-name entry, and only the first '|' counts. For
// 'Kowalski|Kowalska' the bar is at 8, so a male request gets left(8) = 'Kowalski' and a female
// one gets mid(9) = 'Kowalska'. For 'Černý|Černá' the bar is at 5, giving 'Černý' and 'Černá'. An
// entry with no bar, such as 'Nowak', comes back unchanged for both, and a second bar would stay
// inside the female part.
QString familyName(const QString& entry, bool female) {
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    // indexOf gives -1 when there is no bar, so this branch covers every single-form entry, the
    // empty string included.
    if (bar < 0) {
        return entry;
    }
    // An entry ending in '|' would give an empty female name, and one starting with '|' an empty
    // male name.
    return female ? entry.mid(bar + 1) : entry.left(bar);
}

// Each record holds a country name, its dial code as text and two decimal numbers, either of which
// may be negative. Like the other pools, it is a static built once and handed out by const
// reference. Philippines and Mexico also appear among the nationalities, with the same dial codes
// there.
const std::vector<DiveCountry>& diveCountries() {
    static const std::vector<DiveCountry> all = {
        {QStringLiteral("Philippines"), QStringLiteral("63"), 13.68, 120.87},
        {QStringLiteral("Egypt"), QStringLiteral("20"), 27.25, 33.84},
        {QStringLiteral("Thailand"), QStringLiteral("66"), 7.82, 98.29},
        {QStringLiteral("Indonesia"), QStringLiteral("62"), -8.35, 115.62},
        {QStringLiteral("Malta"), QStringLiteral("356"), 36.03, 14.25},
        {QStringLiteral("Honduras"), QStringLiteral("504"), 16.32, -86.54},
        {QStringLiteral("Mexico"), QStringLiteral("52"), 20.42, -86.93},
        {QStringLiteral("Malaysia"), QStringLiteral("60"), 4.11, 118.63},
        {QStringLiteral("Maldives"), QStringLiteral("960"), 4.17, 73.51},
        {QStringLiteral("Belize"), QStringLiteral("501"), 17.51, -87.78},
    };
    return all;
}

// Each kind holds a display name, a short uppercase code, a pool of model names, two flags, a pool
// of fault descriptions and a trailing integer. The flags and integer differ from kind to kind:
// Wetsuit is true, false with 22, and Torch is false, true with 4. The model and fault pools go
// through list(), so a fault text must not contain a comma.
const std::vector<EquipmentKind>& equipmentKinds() {
    static const std::vector<EquipmentKind> all = {
        {QStringLiteral("BCD"), QStringLiteral("BCD"),
         list("AquaLift Pro,Seastream Vest,Drift Wing 20,Tidal Jacket,Harbor Lite"), true, true,
         list("Inflator sticks open,Dump valve leaks,Bladder will not hold air,Buckle snapped,"
              "Tank band slips,Weight pocket handle torn"),
         20},
        {QStringLiteral("Regulator"), QStringLiteral("REG"),
         list("Kelpflow 200,Gulfstream Mk4,Bluewater R1,Polar Current DIN,Reefline Octo Set"),
         false, true,
         list("Second stage free-flows,Hard to breathe at depth,Pressure gauge needle sticks,"
              "Hose bulging near first stage,Mouthpiece bitten through,First stage O-ring leak"),
         20},
        {QStringLiteral("Wetsuit"), QStringLiteral("WS"),
         list("Shorty 3mm,Fullsuit 3mm,Fullsuit 5mm,Tropic Skin,Coldwater 7mm"), true, false,
         list("Zip broken,Seam split at the knee,Tear in the arm,Zip pull missing"), 22},
        {QStringLiteral("Mask"), QStringLiteral("MSK"),
         list("ClearView Twin,Frameless One,WideLens,Kids Mini"), false, false,
         list("Strap snapped,Cracked lens,Skirt torn"), 12},
        {QStringLiteral("Fins"), QStringLiteral("FIN"),
         list("Openheel Jet,Fullfoot Sprint,Splitstream,Travel Fin"), true, false,
         list("Heel strap snapped,Blade cracked,Buckle missing"), 14},
        {QStringLiteral("Computer"), QStringLiteral("CMP"),
         list("DepthMate 2,Nereid Wrist,Oceanic Pulse,Fathom Air"), false, true,
         list("Battery door cracked,Display fogged,Will not switch on,Strap pin lost,"
              "Shows wrong depth"),
         8},
        {QStringLiteral("Torch"), QStringLiteral("TOR"), list("Glowfish 800,Beam 1200,Backup Mini"),
         false, true, list("Flooded,Switch sticks,Lens scratched,Charger fault"), 4},
    };
    return all;
}

// The plain pools from here on all follow one pattern: a single literal split by list(), kept in a
// function-local static and returned by const reference. Adding an entry therefore only means
// adding a comma and a word to the literal.
const QStringList& hotels() {
    static const QStringList all = list(
        "Coral Sands Resort,Palm Lagoon Hotel,Blue Reef Lodge,Seahorse Inn,Mangrove Bay Bungalows,"
        "Harbour View Guesthouse,Tidewater Suites,Sunset Cove Resort,Frangipani Villas,"
        "Driftwood Beach Huts,The Anchorage,Lighthouse Hostel,Marlin Point Hotel,Casa Azul,"
        "Turtle Bay Homestay,Parrotfish Cottages,Sea Breeze Apartments,Kingfisher Lodge");
    return all;
}

// Sixteen street names. Any entry added here must avoid commas, which would split it in two.
const QStringList& streets() {
    static const QStringList all = list(
        "Harbour Street,Mill Lane,Station Road,Church Walk,Orchard Close,Beacon Hill,Quay Road,"
        "Kestrel Avenue,Linden Way,Market Square,Rope Walk,Willow Crescent,Chapel Row,"
        "Fennel Drive,Lantern Street,Copper Lane");
    return all;
}

// Sixteen town names. 'Brackley Cross' and 'Thornbury Vale' are single entries with spaces kept.
const QStringList& towns() {
    static const QStringList all = list(
        "Kelsworth,Marrowdale,Vennbridge,Oldhaven,Brackley Cross,Sternfield,Lowmoor,Ashcombe,"
        "Greywick,Thornbury Vale,Porthallow,Eastmere,Dunmarsh,Hollinsey,Westerbrook,Carrowfield");
    return all;
}

// A second clause is joined with ' - ' rather than a comma, because a comma would turn one note
// into two entries. Some entries break across source lines, as 'Gets seasick - give the ' + 'front
// of the boat'. That is harmless because adjacent string literals are joined into one before
// list() splits them. The trailing space before each break must stay, or the words would run
// together.
const QStringList& customerComments() {
    static const QStringList all = list(
        "Prefers morning dives,Slow on descents - ear trouble,Vegetarian - tell the boat crew,"
        "Wants the nitrox course next visit,Own equipment except weights,Gets seasick - give the "
        "front of the boat,Underwater photographer - likes slow dives,Travelling with a "
        "non-diving partner,Needs a 5mm suit - feels the cold,Asked about the divemaster course,"
        "Left-handed - reg hose set up for the left,Paid in advance for 10 dives,"
        "Allergic to penicillin,Came back after three years,Booked through the hotel desk,"
        "Wears prescription mask - bring own");
    return all;
}

// Ten staff notes, split on commas like the customer notes above.
const QStringList& staffComments() {
    static const QStringList all = list(
        "Speaks French and German,Boat licence renewed,Qualified for trimix,Good with children,"
        "Teaches the photography course,Works weekends only,First aid instructor,"
        "Holds commercial skipper ticket,Compressor trained,Prefers shore dives");
    return all;
}

// Sixteen area names, each one entry even when it holds two or more words.
const QStringList& siteAreas() {
    static const QStringList all = list(
        "North Reef,Coral Bay,Lighthouse Point,Outer Islands,Harbour Wall,South Lagoon,"
        "Pinnacle Banks,Channel Mouth,Wreck Alley,Shark Point,Mangrove Coast,East Cape,"
        "Sandy Shoals,Turtle Island,West Drop,Seagrass Flats");
    return all;
}

// 'Eagle Ray' is a single entry that holds two words. Every other entry here is one word.
const QStringList& siteFirstWords() {
    static const QStringList all = list(
        "Blue,Coral,Turtle,Manta,Shark,Jack,Barracuda,Moray,Sunken,Twin,Hidden,Golden,Napoleon,"
        "Anemone,Octopus,Grouper,Eagle Ray,Sweetlips,Batfish,Lionfish,Frogfish,Seahorse,Snapper,"
        "Parrotfish,Nudibranch");
    return all;
}

// Fifteen single-word entries, with no joining spaces stored in them.
const QStringList& siteSecondWords() {
    static const QStringList all = list(
        "Garden,Wall,Pinnacle,Canyon,Cathedral,Arch,Reef,Bommie,Point,Rock,Caves,Drift,Slope,"
        "Plateau,Corner");
    return all;
}

// Ten wreck names, each kept whole, 'Wreck of the Marguerite' included.
const QStringList& wrecks() {
    static const QStringList all = list(
        "Wreck of the Marguerite,SS Kestrel,Tug Wreck,Cargo Ship Halvard,The Sunken Ferry,"
        "Fishing Trawler,Old Pier Wreck,Barge Wreck,Wreck of the Albatross,Japanese Freighter");
    return all;
}

// As with the customer notes, several entries span source lines, e.g. 'Thermocline around ' +
// '20m', and rely on literal joining plus the trailing space. A second clause again uses ' - '
// instead of a comma.
const QStringList& siteComments() {
    static const QStringList all = list(
        "Strong currents on the outgoing tide,Turtles at the cleaning station,Mooring buoy on "
        "the north side,Best at high tide,Good for training - sandy bottom at 8m,Swim-throughs "
        "from 18m,Watch the boat traffic,Night dive favourite - bobtail squid,"
        "Drift dive - carry a surface marker,Schooling jacks in the morning,Thermocline around "
        "20m,Entry from the beach steps");
    return all;
}

// Returned exactly as written. 'Pool session' sits in the same pool as the club names and gets no
// separate handling here.
const QStringList& partnerClubs() {
    static const QStringList all = list(
        "Reef Runners Club,Island Sub-Aqua Society,Blue Fin Divers,Harbour Freedivers,"
        "University Dive Club,Coral Watch Volunteers,Lagoon Rescue Team,Pool session");
    return all;
}

// The shortest pool, with four entries.
const QStringList& boats() {
    static const QStringList all = list("Mahi Mahi,Sea Spray,Blue Heron,Little Manta");
    return all;
}

// 'Blue Hull' is a single two-word entry. Every other entry here is one word.
const QStringList& companyFirstWords() {
    static const QStringList all = list(
        "Harbour,Coral,Island,Tidewater,Blue Hull,Reefside,Seaview,Marlin,Anchor,Lagoon,Beacon,"
        "Saltwind,Kelp,Driftwood");
    return all;
}

// 'Gas & Air' keeps its ampersand as a literal character, since nothing here escapes or transforms
// entries.
const QStringList& companyTrades() {
    static const QStringList all = list(
        "Marine Supplies,Boatyard,Travel,Printing,Electrics,Medical Clinic,Gas & Air,Engineering,"
        "Catering,Accounting,Insurance Brokers,Water Taxis,Hardware,Laundry,Outboard Repairs");
    return all;
}

// The apostrophe in "a week's notice" is stored as a real apostrophe. Only the family names in
// nationalities() use '`' in its place.
const QStringList& contactNotes() {
    static const QStringList all = list(
        "Invoices monthly,Ask for the workshop,Closed on Sundays,Delivers to the jetty,"
        "Cash only,Gives the school a discount,Call before 10am,Account number on the invoice,"
        "Speaks English well,Needs a week's notice");
    return all;
}

// All six entries are reserved example domains: example.com, .net and .org, and names under the
// .example top-level domain. None of them leads to a real mailbox.
const QStringList& emailDomains() {
    static const QStringList all =
        list("example.com,example.net,example.org,mail.example,inbox.example,post.example");
    return all;
}

}  // namespace samplegen::words

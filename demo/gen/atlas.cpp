// The atlas of the sample data set: the world map and the regional map
// (Europe) drawn from the countries' outlines, the lands with their outlines
// in map pixels, names and standard zones, and the cities with their
// coordinates, written as a description for the authoring tool.
//
// Sources (read at build time from installed packages):
//   outlines  Natural Earth 1:50m countries as TopoJSON (npm world-atlas)
//   names     iso-codes' ISO 3166-1 list with its Portuguese translations
//   zones     the time-zone database's zone1970.tab; offsets by the C library
//   cities    the zone table's locations, and with libgeonames the cities of
//             GeoNames (population 15000 and more) in Portuguese
#include "demo/gen/canvas.h"
#include "demo/gen/figures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iconv.h>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef DEMO_HAVE_GEONAMES
#include <clocale>
#include <geonames.h>
#endif

namespace demo {
namespace {

using json = nlohmann::json;

// --- the maps' pixel conversions (the inverse of the map window's)

struct Pt {
    double x, y;
};

// Longitude east and latitude north in degrees.
Pt worldPixel(double lon, double lat) {
    return {(10284 + 60 * lon) / 27.4525, (5216 - 60 * lat) / 19.4644444444444 - 4};
}
Pt regionalPixel(double lon, double lat) {
    return {36 + (1513 + 60 * lon) / 5.51625, (4532 - 60 * lat) / 4.6633333333333 - 50};
}

constexpr int kWorldW = 768, kWorldH = 530, kRegionW = 800, kRegionH = 530;
// The region the regional map shows, in degrees (a little beyond its picture).
constexpr double kRegionWest = -30, kRegionEast = 46, kRegionSouth = 29, kRegionNorth = 72;
// Name text of the land on the world map that opens the regional map.
constexpr int kEuropeText = 377;
constexpr int kEuropeCode = 900;

// The countries of the regional map; the others stay on the world map (and
// get a copy on the regional one where they show there).
const std::set<std::string> kEurope = {
    "AD", "AL", "AT", "BA", "BE", "BG", "BY", "CH", "CZ", "DE", "DK", "EE", "ES", "FI", "FO", "FR",
    "GB", "GG", "GI", "GR", "HR", "HU", "IE", "IM", "IS", "IT", "JE", "LI", "LT", "LU", "LV", "MC",
    "MD", "ME", "MK", "MT", "NL", "NO", "PL", "PT", "RO", "RS", "SE", "SI", "SK", "SM", "UA", "VA"};

// The land codes that the atlas dialog offers (in the program's own table).
const int kListedCodes[] = {
    2,   5,   7,   9,   10,  11,  12,  13,  14,  15,  16,  18,  19,  20,  21,  22,  23,  24,  26,  27,  28,
    29,  47,  48,  49,  52,  55,  56,  58,  60,  61,  63,  64,  65,  66,  69,  70,  71,  76,  79,  80,  83,
    86,  87,  88,  89,  90,  91,  92,  93,  95,  97,  99,  100, 101, 103, 106, 109, 111, 112, 113, 114, 115,
    116, 117, 121, 124, 130, 131, 132, 133, 134, 135, 137, 139, 140, 142, 143, 144, 146, 149, 150, 151, 153,
    154, 156, 158, 162, 163, 164, 165, 169, 170, 172, 173, 176, 177, 180, 182, 189, 190, 193};

// Numbered texts: land names from 400, city names from 1000 (to 7799).
constexpr int kFirstLandText = 400, kFirstCityText = 1000, kLastText = 7799;
constexpr std::size_t kCityBudget = 6000; // distinct city names at most

using Ring = std::vector<Pt>; // longitude, latitude
struct Country {
    std::string alpha2; // empty: not an ISO country (drawn only)
    std::vector<Ring> rings;
};

// --- reading the sources

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// UTF-8 to Windows-1252 and back, letters outside the code page
// transliterated (ł to l, ș to s); quotes dropped.
std::string cp1252Safe(const std::string& utf8) {
    auto convert = [](const std::string& in, const char* to, const char* from) {
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("iconv cannot convert to Windows-1252");
        std::string out(in.size() * 4 + 16, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t left = in.size(), room = out.size();
        char* dst = out.data();
        while (left > 0 && iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1)) {
            // An unconvertible character even so: skip one byte.
            ++src;
            --left;
        }
        iconv_close(cd);
        out.resize(out.size() - room);
        return out;
    };
    std::string bytes = convert(utf8, "CP1252//TRANSLIT", "UTF-8");
    bytes.erase(std::remove_if(bytes.begin(), bytes.end(),
                               [](char c) { return c == '"' || c == '?' || (c >= 0 && c < 32); }),
                bytes.end());
    return convert(bytes, "UTF-8", "CP1252");
}

// The translations of a gettext catalogue (.mo), by original text.
std::map<std::string, std::string> readCatalogue(const std::string& path) {
    const std::string mo = readFile(path);
    auto word = [&](std::size_t at) {
        if (at + 4 > mo.size())
            throw std::runtime_error(path + ": truncated");
        std::uint32_t v;
        std::memcpy(&v, mo.data() + at, 4);
        return v;
    };
    if (word(0) != 0x950412de)
        throw std::runtime_error(path + ": not a little-endian catalogue");
    const std::uint32_t n = word(8), originals = word(12), translations = word(16);
    std::map<std::string, std::string> out;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t ol = word(originals + 8 * i), oo = word(originals + 8 * i + 4);
        const std::uint32_t tl = word(translations + 8 * i), to = word(translations + 8 * i + 4);
        if (oo + ol > mo.size() || to + tl > mo.size())
            throw std::runtime_error(path + ": entry out of the file");
        out[mo.substr(oo, ol)] = mo.substr(to, tl);
    }
    return out;
}

struct Iso {
    std::string alpha2;
    std::string name; // Portuguese, Windows-1252-safe UTF-8
};

std::map<int, Iso> readIsoCountries(const std::string& jsonPath, const std::string& moPath) {
    const auto pt = readCatalogue(moPath);
    const json j = json::parse(readFile(jsonPath));
    std::map<int, Iso> out;
    for (const json& e : j.at("3166-1")) {
        const std::string english = e.contains("common_name") ? e.at("common_name").get<std::string>()
                                                              : e.at("name").get<std::string>();
        auto t = pt.find(english);
        if (t == pt.end())
            t = pt.find(e.at("name").get<std::string>());
        const std::string name = t != pt.end() ? t->second : english;
        out[std::stoi(e.at("numeric").get<std::string>())] = {e.at("alpha_2"), cp1252Safe(name)};
    }
    return out;
}

// The countries' rings from the TopoJSON topology (quantized, delta-coded arcs).
std::vector<Country> readOutlines(const std::string& path, const std::map<int, Iso>& iso) {
    const json topo = json::parse(readFile(path));
    const double sx = topo.at("transform").at("scale")[0], sy = topo.at("transform").at("scale")[1];
    const double tx = topo.at("transform").at("translate")[0], ty = topo.at("transform").at("translate")[1];
    std::vector<Ring> arcs;
    for (const json& a : topo.at("arcs")) {
        Ring r;
        long x = 0, y = 0;
        for (const json& p : a) {
            x += p[0].get<long>();
            y += p[1].get<long>();
            r.push_back({x * sx + tx, y * sy + ty});
        }
        arcs.push_back(std::move(r));
    }
    auto ring = [&](const json& indices) {
        Ring out;
        for (const json& k : indices) {
            const int i = k.get<int>();
            const Ring& a = arcs.at(static_cast<std::size_t>(i < 0 ? ~i : i));
            Ring part = a;
            if (i < 0)
                std::reverse(part.begin(), part.end());
            out.insert(out.end(), part.begin() + (out.empty() ? 0 : 1), part.end());
        }
        return out;
    };
    // A ring across the date line is made continuous (longitudes beyond
    // +-180) and gets a copy one turn over, so that both map edges show
    // their part. A ring around the pole (Antarctica) stays as it is.
    auto addRing = [](std::vector<Ring>& rings, Ring r) {
        auto wrapped = [](double d) { return d > 180 ? d - 360 : d < -180 ? d + 360 : d; };
        Ring u = r;
        double turn = wrapped(r.front().x - r.back().x);
        for (std::size_t i = 1; i < r.size(); ++i) {
            const double d = wrapped(r[i].x - r[i - 1].x);
            u[i].x = u[i - 1].x + d;
            turn += d;
        }
        if (std::fabs(turn) > 1) {
            rings.push_back(std::move(r));
            return;
        }
        double lo = 1e9, hi = -1e9;
        for (const Pt& p : u)
            lo = std::min(lo, p.x), hi = std::max(hi, p.x);
        if (hi > 180 || lo < -180) {
            Ring other = u;
            for (Pt& p : other)
                p.x += hi > 180 ? -360 : 360;
            rings.push_back(std::move(other));
        }
        rings.push_back(std::move(u));
    };
    std::vector<Country> out;
    for (const json& g : topo.at("objects").at("countries").at("geometries")) {
        Country c;
        if (g.contains("id") && g.at("id").is_string())
            if (auto i = iso.find(std::stoi(g.at("id").get<std::string>())); i != iso.end())
                c.alpha2 = i->second.alpha2;
        const std::string type = g.value("type", "");
        if (type == "Polygon")
            for (const json& r : g.at("arcs"))
                addRing(c.rings, ring(r));
        else if (type == "MultiPolygon")
            for (const json& poly : g.at("arcs"))
                for (const json& r : poly)
                    addRing(c.rings, ring(r));
        out.push_back(std::move(c));
    }
    return out;
}

// "+DDMM[SS]" or "+DDDMM[SS]" in degrees.
double tabAngle(const std::string& s, int degreeDigits) {
    const double sign = s[0] == '-' ? -1 : 1;
    const double d = std::stoi(s.substr(1, degreeDigits));
    const double m = std::stoi(s.substr(1 + degreeDigits, 2));
    const double sec =
        s.size() > static_cast<std::size_t>(3 + degreeDigits) ? std::stoi(s.substr(3 + degreeDigits, 2)) : 0;
    return sign * (d + m / 60 + sec / 3600);
}

// The zone's standard offset in minutes east: of a January and a July day,
// the offset outside daylight saving time (the smaller one where the
// database counts winter as the saving time, as for Ireland).
int standardOffset(const std::string& zone) {
    setenv("TZ", zone.c_str(), 1);
    tzset();
    const std::time_t days[2] = {1673784000, 1689422400}; // 15 January and 15 July 2023, noon UTC
    int offset[2], dst[2];
    for (int k = 0; k < 2; ++k) {
        std::tm tm{};
        localtime_r(&days[k], &tm);
        offset[k] = static_cast<int>(tm.tm_gmtoff / 60);
        dst[k] = tm.tm_isdst > 0;
    }
    if (dst[0] != dst[1])
        return std::min(offset[0], offset[1]);
    return offset[0];
}

struct City {
    std::string alpha2;
    std::string name; // Windows-1252-safe UTF-8
    double lat, lon;
    unsigned population = 0;
    bool forced = false; // a zone table location: always in the atlas
};

struct Zones {
    std::map<std::string, int> landZone; // alpha2: minutes east
    std::vector<City> locations;
};

Zones readZones(const std::string& path) {
    std::istringstream in(readFile(path));
    std::map<std::string, std::vector<int>> offsets;
    Zones z;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string s; std::getline(fields, s, '\t');)
            f.push_back(s);
        if (f.size() < 3)
            continue;
        const int offset = standardOffset(f[2]);
        std::vector<std::string> codes;
        std::istringstream cs(f[0]);
        for (std::string c; std::getline(cs, c, ',');)
            codes.push_back(c);
        for (const std::string& c : codes)
            offsets[c].push_back(offset);
        const std::size_t split = f[1].find_first_of("+-", 1);
        std::string place = f[2].substr(f[2].rfind('/') + 1);
        std::replace(place.begin(), place.end(), '_', ' ');
        z.locations.push_back({codes.front(), cp1252Safe(place), tabAngle(f[1].substr(0, split), 2),
                               tabAngle(f[1].substr(split), 3), 0, true});
    }
    // A land's zone: the offset most of its zones have, the first on a tie.
    for (const auto& [code, list] : offsets) {
        int best = list.front(), bestCount = 0;
        for (int o : list) {
            const int n = static_cast<int>(std::count(list.begin(), list.end(), o));
            if (n > bestCount)
                best = o, bestCount = n;
        }
        z.landZone[code] = best;
    }
    return z;
}

std::vector<City> readGeonames() {
    std::vector<City> out;
#ifdef DEMO_HAVE_GEONAMES
    // The city names in Portuguese, from the library's catalogue.
    setenv("LANGUAGE", "pt", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    const int n = geonames_get_n_cities();
    for (int i = 0; i < n; ++i) {
        GeonamesCity* c = geonames_get_city(i);
        if (!c)
            continue;
        out.push_back({geonames_city_get_country_code(c), cp1252Safe(geonames_city_get_name(c)),
                       geonames_city_get_latitude(c), geonames_city_get_longitude(c),
                       geonames_city_get_population(c), false});
        geonames_city_free(c);
    }
#endif
    return out;
}

// --- choosing the cities

// Sort key: Windows-1252-safe UTF-8 folded to plain lower-case letters.
std::string folded(const std::string& utf8) {
    static const std::pair<const char*, char> accents[] = {
        {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"å", 'a'}, {"é", 'e'}, {"è", 'e'},
        {"ê", 'e'}, {"ë", 'e'}, {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"ó", 'o'}, {"ò", 'o'},
        {"ô", 'o'}, {"õ", 'o'}, {"ö", 'o'}, {"ø", 'o'}, {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'},
        {"ç", 'c'}, {"ñ", 'n'}, {"ý", 'y'}, {"Á", 'a'}, {"À", 'a'}, {"Â", 'a'}, {"Ã", 'a'}, {"Ä", 'a'},
        {"Å", 'a'}, {"É", 'e'}, {"È", 'e'}, {"Ê", 'e'}, {"Í", 'i'}, {"Î", 'i'}, {"Ó", 'o'}, {"Ô", 'o'},
        {"Õ", 'o'}, {"Ö", 'o'}, {"Ø", 'o'}, {"Ú", 'u'}, {"Ü", 'u'}, {"Ç", 'c'}, {"Ñ", 'n'}, {"Š", 's'},
        {"š", 's'}, {"Ž", 'z'}, {"ž", 'z'}};
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool done = false;
        for (const auto& [from, to] : accents) {
            const std::size_t n = std::strlen(from);
            if (utf8.compare(i, n, from) == 0) {
                out += to;
                i += n;
                done = true;
                break;
            }
        }
        if (!done)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(utf8[i++])));
    }
    return out;
}

// The Portuguese-speaking countries, whose cities are all taken.
const std::set<std::string> kLusophone = {"AO", "BR", "CV", "GW", "MZ", "PT", "ST", "TL"};

// The zone table's locations, each replacing the GeoNames city it names
// (the same country within half a degree); all cities of the Portuguese-
// speaking countries; then the others country by country in rounds, each
// round the next most populous city of every country, up to the budget of
// names.
std::vector<City> chooseCities(std::vector<City> geo, const std::vector<City>& locations) {
    for (const City& l : locations) {
        City* near = nullptr;
        for (City& g : geo)
            if (g.alpha2 == l.alpha2 && std::fabs(g.lat - l.lat) < 0.5 && std::fabs(g.lon - l.lon) < 0.5 &&
                (!near || g.population > near->population))
                near = &g;
        if (near)
            near->forced = true;
        else
            geo.push_back(l);
    }
    for (City& g : geo)
        g.forced |= kLusophone.count(g.alpha2) > 0;
    std::stable_sort(geo.begin(), geo.end(), [](const City& a, const City& b) {
        return a.forced != b.forced ? a.forced : a.population > b.population;
    });
    std::vector<City> chosen;
    std::set<std::string> names;
    std::map<std::string, std::vector<const City*>> rest; // by country, most populous first
    for (const City& g : geo) {
        if (g.forced) {
            names.insert(g.name);
            chosen.push_back(g);
        } else {
            rest[g.alpha2].push_back(&g);
        }
    }
    for (std::size_t round = 0; names.size() < kCityBudget; ++round) {
        bool any = false;
        for (const auto& [code, list] : rest)
            if (round < list.size() && names.size() < kCityBudget) {
                any = true;
                names.insert(list[round]->name);
                chosen.push_back(*list[round]);
            }
        if (!any)
            break;
    }
    return chosen;
}

// --- drawing and outlines

// The rings in pixels of a map, rounded, with repeated points dropped;
// rings of fewer than three points are left out.
std::vector<std::vector<std::pair<int, int>>> pixelRings(const std::vector<Ring>& rings,
                                                         Pt (*toPixel)(double, double)) {
    std::vector<std::vector<std::pair<int, int>>> out;
    for (const Ring& r : rings) {
        std::vector<std::pair<int, int>> px;
        for (const Pt& p : r) {
            const Pt q = toPixel(p.x, p.y);
            const std::pair<int, int> v{static_cast<int>(std::lround(q.x)),
                                        static_cast<int>(std::lround(q.y))};
            if (px.empty() || px.back() != v)
                px.push_back(v);
        }
        while (px.size() > 1 && px.front() == px.back())
            px.pop_back();
        if (px.size() >= 3)
            out.push_back(std::move(px));
    }
    return out;
}

bool inRegion(const Ring& r) {
    for (const Pt& p : r)
        if (p.x < kRegionWest || p.x > kRegionEast || p.y < kRegionSouth || p.y > kRegionNorth)
            return false;
    return true;
}

// Fills the rings (even-odd) by scanlines through pixel centres.
void fillRings(Canvas& c, const std::vector<Ring>& rings, Pt (*toPixel)(double, double), Rgb colour) {
    std::vector<std::pair<Pt, Pt>> edges;
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i)
            edges.push_back(
                {toPixel(r[i].x, r[i].y), toPixel(r[(i + 1) % r.size()].x, r[(i + 1) % r.size()].y)});
    std::vector<double> xs;
    for (int y = 0; y < c.height(); ++y) {
        const double cy = y + 0.5;
        xs.clear();
        for (const auto& [a, b] : edges)
            if ((a.y <= cy) != (b.y <= cy))
                xs.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = std::max(0, static_cast<int>(std::ceil(xs[i] - 0.5)));
                 x < std::min(c.width(), static_cast<int>(std::ceil(xs[i + 1] - 0.5))); ++x)
                c.set(x, y, colour);
    }
}

void strokeRings(Canvas& c, const std::vector<Ring>& rings, Pt (*toPixel)(double, double), Rgb colour) {
    for (const Ring& r : rings)
        for (std::size_t i = 0; i < r.size(); ++i) {
            const Pt a = toPixel(r[i].x, r[i].y),
                     b = toPixel(r[(i + 1) % r.size()].x, r[(i + 1) % r.size()].y);
            if (std::fabs(a.x - b.x) < c.width() / 2.0) // not across the date line
                c.line(a.x, a.y, b.x, b.y, 0.8, colour);
        }
}

const Rgb kSeaTop{28, 70, 122}, kSeaBottom{16, 44, 90}, kGrid{60, 104, 156}, kBorder{70, 56, 40};

Rgb landColour(std::size_t i) {
    static const Rgb tints[] = {{214, 196, 140}, {190, 206, 140}, {222, 180, 130},
                                {176, 196, 156}, {228, 208, 160}, {200, 178, 150}};
    return tints[i % std::size(tints)];
}

void drawMap(const std::vector<Country>& countries, Pt (*toPixel)(double, double), int w, int h,
             const std::string& file, double gridStep) {
    Canvas c(w, h);
    c.verticalGradient(kSeaTop, kSeaBottom);
    for (double lon = -180; lon <= 180; lon += gridStep) {
        const Pt a = toPixel(lon, 85), b = toPixel(lon, -85);
        c.line(a.x, a.y, b.x, b.y, 0.6, kGrid);
    }
    for (double lat = -90; lat <= 90; lat += gridStep) {
        const Pt a = toPixel(-180, lat), b = toPixel(180, lat);
        c.line(a.x, a.y, b.x, b.y, 0.6, kGrid);
    }
    for (std::size_t i = 0; i < countries.size(); ++i)
        fillRings(c, countries[i].rings, toPixel, landColour(i));
    for (const Country& k : countries)
        strokeRings(c, k.rings, toPixel, kBorder);
    c.save("G:\\data\\img\\" + file);
}

// --- the description

struct Land {
    int code = 0;
    int nameText = 0;
    int map = 1;
    int zone = 0;
    std::vector<std::vector<std::pair<int, int>>> contour;
};

void writeContour(std::ostream& out, const std::vector<std::vector<std::pair<int, int>>>& contour) {
    if (contour.empty()) {
        out << "0";
        return;
    }
    out << "CONT {";
    for (const auto& ring : contour) {
        out << "\n  C {";
        int n = 0;
        for (const auto& [x, y] : ring)
            out << (n++ % 12 == 0 ? "\n   " : " ") << x << "," << y;
        out << " }";
    }
    out << " }";
}

} // namespace

AtlasCounts writeAtlas(const AtlasSources& src, const std::string& descriptionFile) {
    const auto iso = readIsoCountries(src.isoCodes, src.isoCodesPt);
    const std::vector<Country> countries = readOutlines(src.outlines, iso);
    const Zones zones = readZones(src.zoneTable);
    const std::vector<City> cities = chooseCities(readGeonames(), zones.locations);

    drawMap(countries, worldPixel, kWorldW, kWorldH, "mundo.bmp", 30);
    drawMap(countries, regionalPixel, kRegionW, kRegionH, "mape.bmp", 10);

    // The countries that are lands: those with an outline or with cities.
    // A country of several features (Australia and its reef islands) has
    // the rings of all of them.
    std::map<std::string, Country> merged;
    for (const Country& c : countries)
        if (!c.alpha2.empty()) {
            Country& m = merged[c.alpha2];
            m.alpha2 = c.alpha2;
            m.rings.insert(m.rings.end(), c.rings.begin(), c.rings.end());
        }
    std::map<std::string, const Country*> outline;
    for (const auto& [code, c] : merged)
        outline[code] = &c;
    std::map<std::string, int> cityCount;
    for (const City& c : cities)
        ++cityCount[c.alpha2];
    std::map<std::string, std::string> names; // alpha2: Portuguese name
    for (const auto& [num, e] : iso)
        if (outline.count(e.alpha2) || cityCount.count(e.alpha2))
            names[e.alpha2] = e.name;
    std::vector<std::string> order; // by Portuguese name
    for (const auto& [code, name] : names)
        order.push_back(code);
    std::sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        return folded(names[a]) < folded(names[b]);
    });
    if (kFirstLandText + static_cast<int>(order.size()) > kFirstCityText)
        throw std::runtime_error("too many lands for their text numbers");

    // The lands with the most cities get the codes the atlas dialog offers.
    std::vector<std::string> byCities = order;
    std::stable_sort(byCities.begin(), byCities.end(),
                     [&](const std::string& a, const std::string& b) { return cityCount[a] > cityCount[b]; });
    std::map<std::string, int> code;
    std::size_t listed = 0;
    int unlisted = 200;
    for (const std::string& a : byCities)
        code[a] = listed < std::size(kListedCodes) && cityCount[a] > 0 ? kListedCodes[listed++] : unlisted++;

    std::map<std::string, int> nameText;
    for (std::size_t i = 0; i < order.size(); ++i)
        nameText[order[i]] = kFirstLandText + static_cast<int>(i);

    std::vector<Land> lands;
    Land europe{kEuropeCode, kEuropeText, 1, 60, {}};
    std::vector<Land> copies;
    int copyCode = 1000;
    for (const std::string& a : order) {
        const int zone = zones.landZone.count(a) ? zones.landZone.at(a) : 0;
        Land land{code[a], nameText[a], kEurope.count(a) ? 2 : 1, zone, {}};
        if (auto o = outline.find(a); o != outline.end()) {
            const Country& c = *o->second;
            if (land.map == 2) {
                land.contour = pixelRings(c.rings, regionalPixel);
                // On the world map: the parts in the region open the regional
                // map; parts overseas are the land's own.
                std::vector<Ring> home, overseas;
                for (const Ring& r : c.rings)
                    (inRegion(r) ? home : overseas).push_back(r);
                for (auto& r : pixelRings(home, worldPixel))
                    europe.contour.push_back(std::move(r));
                if (auto far = pixelRings(overseas, worldPixel); !far.empty())
                    copies.push_back({copyCode++, land.nameText, 1, zone, std::move(far)});
            } else {
                land.contour = pixelRings(c.rings, worldPixel);
                // A copy on the regional map where the land shows there.
                auto regional = pixelRings(c.rings, regionalPixel);
                bool shows = false;
                for (const auto& r : regional)
                    for (const auto& [x, y] : r)
                        shows |= x >= 0 && x < kRegionW && y >= 0 && y < kRegionH;
                if (shows)
                    copies.push_back({copyCode++, land.nameText, 2, zone, std::move(regional)});
            }
        }
        lands.push_back(std::move(land));
    }

    std::ofstream out(descriptionFile, std::ios::binary);
    out << "# The atlas, written by demogen from Natural Earth, iso-codes, tzdata and GeoNames.\n";
    out << "text " << kEuropeText << " = \"Europa\";\n";
    for (const std::string& a : order)
        out << "text " << nameText[a] << " = \"" << names[a] << "\";\n";

    // The world map's Europe first: it is found before the lands under it.
    auto writeLand = [&](const Land& l) {
        out << "TLand " << l.code << " = " << l.nameText << ", " << l.map << ", " << l.zone << ", ";
        writeContour(out, l.contour);
        out << ";\n";
    };
    writeLand(europe);
    for (const Land& l : lands)
        writeLand(l);
    for (const Land& l : copies)
        writeLand(l);

    // Cities land by land in the order of the lands, each land's by name.
    std::map<std::string, int> cityText;
    int nextText = kFirstCityText;
    std::size_t written = 0;
    std::map<std::string, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i)
        rank[order[i]] = i;
    std::vector<const City*> sorted;
    for (const City& c : cities)
        if (rank.count(c.alpha2))
            sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [&](const City* a, const City* b) {
        return rank[a->alpha2] != rank[b->alpha2] ? rank[a->alpha2] < rank[b->alpha2]
                                                  : folded(a->name) < folded(b->name);
    });
    for (const City* c : sorted) {
        auto t = cityText.find(c->name);
        if (t == cityText.end()) {
            if (nextText > kLastText)
                continue;
            t = cityText.emplace(c->name, nextText).first;
            out << "text " << nextText++ << " = \"" << c->name << "\";\n";
        }
        auto angle = [](double deg) {
            const long minutes = std::lround(std::fabs(deg) * 60);
            std::ostringstream s;
            s << (deg < 0 && minutes ? "-" : "") << minutes / 60 << "." << (minutes % 60 < 10 ? "0" : "")
              << minutes % 60;
            return s.str();
        };
        // Latitude north, longitude west positive.
        out << "TCity C" << written++ << " = " << nameText[c->alpha2] << ", " << t->second << ", 0, "
            << angle(c->lat) << ", " << angle(-c->lon) << ";\n";
    }
    if (!out)
        throw std::runtime_error("cannot write " + descriptionFile);
    return {lands.size() + copies.size() + 1, order.size(), written, cityText.size()};
}

} // namespace demo

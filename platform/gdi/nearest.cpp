#include "platform/gdi/nearest.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::gdi {

namespace {
constexpr int kBlockSide = 32; // colours per side of what one fill covers
constexpr int kFew = 8;        // candidates weighed against each other without witnesses first

int distance(const Rgb& e, Rgb c) {
    int dr = int(e.r) - c.r, dg = int(e.g) - c.g, db = int(e.b) - c.b;
    return dr * dr + dg * dg + db * db;
}

int channel(const Rgb& e, int k) {
    return k == 0 ? e.r : k == 1 ? e.g : e.b;
}

// Whether entry `a` (index ia) is nearer than `f` (index jf) to every colour
// of the box of `side` colours from `lo`, a tie counting for the lower index.
// The difference of the squared distances is linear in each channel, so its
// least value over the box is at a corner.
bool beatsOver(const Rgb& a, int ia, const Rgb& f, int jf, const int lo[3], int side) {
    int least = 0;
    for (int k = 0; k < 3; ++k) {
        const int ak = channel(a, k), fk = channel(f, k);
        // d(f) - d(a) along channel k is fk^2 - ak^2 - 2c(fk - ak): least at the end towards f.
        const int c = fk > ak ? lo[k] + side - 1 : lo[k];
        least += fk * fk - ak * ak - 2 * c * (fk - ak);
    }
    return least > 0 || (least == 0 && ia < jf);
}

// The nearest of a short list is the least of distance << 8 | index, which
// also breaks ties to the lower index. `rg` and `bi` hold n entries (a
// multiple of four), four to a 16-byte block of each.
inline int nearestOf(const std::int16_t* rg, const std::int16_t* bi, int n, std::uint32_t v) {
#if defined(__SSE2__)
    const __m128i prg = _mm_set1_epi32(static_cast<int>((v >> 16 & 0xFF) | (v & 0xFF00) << 8));
    const __m128i pb = _mm_set1_epi32(static_cast<int>(v & 0xFF));
    auto keys = [&](int i) {
        const __m128i erg = _mm_load_si128(reinterpret_cast<const __m128i*>(rg + 16 * i));
        const __m128i ebi = _mm_load_si128(reinterpret_cast<const __m128i*>(bi + 16 * i));
        const __m128i drg = _mm_sub_epi16(erg, prg);
        const __m128i db = _mm_and_si128(_mm_sub_epi16(ebi, pb), _mm_set1_epi32(0xFFFF));
        const __m128i d = _mm_add_epi32(_mm_madd_epi16(drg, drg), _mm_madd_epi16(db, db));
        return _mm_or_si128(_mm_slli_epi32(d, 8), _mm_srli_epi32(ebi, 16));
    };
    auto least = [](__m128i a, __m128i b) {
        const __m128i less = _mm_cmplt_epi32(a, b);
        return _mm_or_si128(_mm_and_si128(less, a), _mm_andnot_si128(less, b));
    };
    __m128i key = keys(0);
    for (int i = 1; i < n / 4; ++i)
        key = least(key, keys(i));
    key = least(key, _mm_shuffle_epi32(key, _MM_SHUFFLE(1, 0, 3, 2)));
    key = least(key, _mm_shuffle_epi32(key, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(key) & 0xFF;
#else
    const int r = static_cast<int>(v >> 16 & 0xFF), g = static_cast<int>(v >> 8 & 0xFF),
              b = static_cast<int>(v & 0xFF);
    std::uint32_t best = ~0u;
    for (int i = 0; i < n; ++i) {
        const int k = i / 4 * 16 + i % 4 * 2;
        const int dr = rg[k] - r, dg = rg[k + 1] - g, db = bi[k] - b;
        best = std::min(best, static_cast<std::uint32_t>(dr * dr + dg * dg + db * db) << 8 |
                                  static_cast<std::uint32_t>(bi[k + 1]));
    }
    return static_cast<int>(best & 0xFF);
#endif
}
} // namespace

struct NearestColors::Entries {
    int count = 0;
    std::uint8_t index[256];
};

void NearestColors::assign(const Rgb* colors, int count) {
    colors_.assign(colors, colors + std::clamp(count, 0, 256));
    cells_.assign(colors_.empty() ? 0 : 1u << 3 * kBits, kUnfilled);
    shorts_.assign(1, Short{});
    eights_.assign(2, Short{});
    longs_.clear();
    known_.clear();
    ready_ = true;
}

void NearestColors::clear() {
    colors_.clear();
    cells_.clear();
    shorts_.clear();
    eights_.clear();
    longs_.clear();
    known_.clear();
    ready_ = false;
}

int NearestColors::searchAll(const Rgb* colors, int count, Rgb c) {
    int best = -1;
    int bestD = 0;
    for (int i = 0; i < count; ++i) {
        int d = distance(colors[i], c);
        if (best < 0 || d < bestD) {
            best = i;
            bestD = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

// The entries of `from` that can be nearest to some colour of the box: those
// no farther from the box than the farthest colour of the box is from the
// entry that is best at its worst.
void NearestColors::keepPossible(const Entries& from, const int lo[3], int side, Entries& out) const {
    int nearOf[256];
    int bound = 1 << 30;
    for (int i = 0; i < from.count; ++i) {
        const Rgb& e = colors_[from.index[i]];
        int near = 0, far = 0;
        for (int k = 0; k < 3; ++k) {
            const int below = channel(e, k) - lo[k], above = lo[k] + side - 1 - channel(e, k);
            const int inside = std::max(0, std::max(-below, -above));
            const int outside = std::max(std::abs(below), std::abs(above));
            near += inside * inside;
            far += outside * outside;
        }
        nearOf[i] = near;
        bound = std::min(bound, far);
    }
    out.count = 0;
    for (int i = 0; i < from.count; ++i)
        if (nearOf[i] <= bound)
            out.index[out.count++] = from.index[i];
}

void NearestColors::fill(std::uint32_t v, int side) {
    const std::uint32_t m = 256u - static_cast<std::uint32_t>(side);
    const int lo[3] = {static_cast<int>(v >> 16 & m), static_cast<int>(v >> 8 & m), static_cast<int>(v & m)};
    Entries all, candidates;
    all.count = static_cast<int>(colors_.size());
    for (int i = 0; i < all.count; ++i)
        all.index[i] = static_cast<std::uint8_t>(i);
    keepPossible(all, lo, side, candidates);
    fillBox(lo, side, candidates);
}

// Fills the cells of a box given the entries that can be nearest to some
// colour of it.
void NearestColors::fillBox(const int lo[3], int side, const Entries& candidates) {
    auto color = [&](int e) -> const Rgb& { return colors_[static_cast<std::size_t>(e)]; };
    const std::uint8_t* first = candidates.index;
    const std::uint8_t* last = first + candidates.count;
    // The box is one entry's when the entry nearest to one of its colours beats every other all over it.
    const Rgb at{static_cast<BYTE>(lo[0]), static_cast<BYTE>(lo[1]), static_cast<BYTE>(lo[2])};
    int a = *first;
    for (const std::uint8_t* e = first; e != last; ++e)
        if (distance(color(*e), at) < distance(color(a), at))
            a = *e;
    const bool single = std::all_of(
        first, last, [&](int f) { return f == a || beatsOver(color(a), a, color(f), f, lo, side); });
    if (single) {
        setCells(lo, side, static_cast<std::uint16_t>(a));
        return;
    }
    // Not an entry that another beats all over the box. Those nearest to its
    // corners and its middle rule out most first, so that only a few are
    // weighed against each other, in the cells.
    Entries witnesses, possible;
    for (int i = 0; i < 9 && candidates.count > kFew; ++i) {
        const int d = i == 8 ? side / 2 : side - 1;
        const Rgb c{static_cast<BYTE>(lo[0] + (i & 4 || i == 8 ? d : 0)),
                    static_cast<BYTE>(lo[1] + (i & 2 || i == 8 ? d : 0)),
                    static_cast<BYTE>(lo[2] + (i & 1 || i == 8 ? d : 0))};
        int w = *first;
        for (const std::uint8_t* e = first; e != last; ++e)
            if (distance(color(*e), c) < distance(color(w), c))
                w = *e;
        if (std::find(witnesses.index, witnesses.index + witnesses.count, w) ==
            witnesses.index + witnesses.count)
            witnesses.index[witnesses.count++] = static_cast<std::uint8_t>(w);
    }
    auto keepUnbeaten = [&](const Entries& from, const Entries& by, Entries& out) {
        const std::uint8_t *b0 = by.index, *b1 = by.index + by.count;
        out.count = 0;
        for (const std::uint8_t* e = from.index; e != from.index + from.count; ++e)
            if (std::none_of(b0, b1, [&](int f) {
                    return f != *e && beatsOver(color(f), f, color(*e), *e, lo, side);
                }))
                out.index[out.count++] = *e;
    };
    if (candidates.count > kFew)
        keepUnbeaten(candidates, witnesses, possible);
    else
        possible = candidates;
    if (side == 256 >> kBits) {
        Entries kept;
        keepUnbeaten(possible, possible, kept);
        setCells(lo, side, listOf(kept));
        return;
    }
    const int half = side / 2;
    Entries part;
    for (int i = 0; i < 8; ++i) {
        const int plo[3] = {lo[0] + (i & 4 ? half : 0), lo[1] + (i & 2 ? half : 0),
                            lo[2] + (i & 1 ? half : 0)};
        keepPossible(possible, plo, half, part);
        fillBox(plo, half, part);
    }
}

void NearestColors::setCells(const int lo[3], int side, std::uint16_t cell) {
    constexpr int cellSide = 256 >> kBits;
    const int n = side / cellSide;
    const int r0 = lo[0] / cellSide, g0 = lo[1] / cellSide, b0 = lo[2] / cellSide;
    for (int r = r0; r < r0 + n; ++r)
        for (int g = g0; g < g0 + n; ++g)
            std::fill_n(cells_.begin() + (((r << kBits) + g) << kBits) + b0, n, cell);
}

std::uint16_t NearestColors::listOf(const Entries& entries) {
    const int n = entries.count;
    if (n == 1)
        return entries.index[0];
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < n; ++i)
        hash = (hash ^ entries.index[i]) * 1099511628211ull;
    // A list of four or eight: its entries, the last repeated to the end.
    auto blocks = [&](std::uint16_t cell) -> const Short* {
        return cell < kFirstEight ? &shorts_[cell - kFirstShort] : &eights_[2u * (cell - kFirstEight)];
    };
    auto same = [&](std::uint16_t cell) {
        if (cell < kFirstLong) {
            const int size = cell < kFirstEight ? 4 : 8;
            const Short* s = blocks(cell);
            for (int i = 0; i < size; ++i)
                if (s[i / 4].bi[i % 4 * 2 + 1] != entries.index[std::min(i, n - 1)])
                    return false;
            return n <= size;
        }
        const std::uint32_t* p = longs_.data() + (cell - kFirstLong);
        if (p[0] != static_cast<std::uint32_t>(n))
            return false;
        for (int i = 0; i < n; ++i)
            if (p[1 + i] >> 24 != entries.index[i])
                return false;
        return true;
    };
    auto it = known_.find(hash);
    if (it != known_.end() && same(it->second))
        return it->second;
    auto fill = [&](Short* s, int size) {
        for (int i = 0; i < size; ++i) {
            const int e = entries.index[std::min(i, n - 1)];
            const Rgb& c = colors_[static_cast<std::size_t>(e)];
            Short& b = s[i / 4];
            const int k = i % 4 * 2;
            b.rg[k] = c.r;
            b.rg[k + 1] = c.g;
            b.bi[k] = c.b;
            b.bi[k + 1] = static_cast<std::int16_t>(e);
        }
    };
    std::uint16_t cell;
    if (n <= 4 && shorts_.size() < kFirstEight - kFirstShort) {
        cell = static_cast<std::uint16_t>(kFirstShort + shorts_.size());
        shorts_.emplace_back();
        fill(&shorts_.back(), 4);
    } else if (n <= 8 && eights_.size() / 2 < kFirstLong - kFirstEight) {
        cell = static_cast<std::uint16_t>(kFirstEight + eights_.size() / 2);
        eights_.resize(eights_.size() + 2);
        fill(&eights_[eights_.size() - 2], 8);
    } else if (longs_.size() + 1 + static_cast<std::size_t>(n) + kFirstLong < kSearchAll) {
        cell = static_cast<std::uint16_t>(kFirstLong + longs_.size());
        longs_.push_back(static_cast<std::uint32_t>(n));
        for (int i = 0; i < n; ++i) {
            const std::uint32_t e = entries.index[i];
            const Rgb& c = colors_[e];
            longs_.push_back(e << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b);
        }
    } else {
        return kSearchAll;
    }
    known_.emplace(hash, cell);
    return cell;
}

int NearestColors::searchLong(std::uint16_t cell, std::uint32_t v) const {
    const std::uint32_t* p = longs_.data() + (cell - kFirstLong);
    const std::uint32_t* end = p + 1 + p[0];
    const int r = static_cast<int>(v >> 16 & 0xFF), g = static_cast<int>(v >> 8 & 0xFF),
              b = static_cast<int>(v & 0xFF);
    std::uint32_t best = ~0u;
    for (++p; p != end; ++p) {
        const int dr = static_cast<int>(*p >> 16 & 0xFF) - r, dg = static_cast<int>(*p >> 8 & 0xFF) - g,
                  db = static_cast<int>(*p & 0xFF) - b;
        best = std::min(best, static_cast<std::uint32_t>(dr * dr + dg * dg + db * db) << 8 | *p >> 24);
    }
    return static_cast<int>(best & 0xFF);
}

int NearestColors::resolve(std::uint32_t v, int fillSide) {
    std::uint16_t cell = cells_[cellIndex(v)];
    if (cell == kUnfilled) {
        fill(v, fillSide);
        cell = cells_[cellIndex(v)];
    }
    if (cell < kFirstShort)
        return cell;
    if (cell < kFirstEight) {
        const Short& s = shorts_[cell - kFirstShort];
        return nearestOf(s.rg, s.bi, 4, v);
    }
    if (cell < kFirstLong) {
        const Short& s = eights_[2u * (cell - kFirstEight)];
        return nearestOf(s.rg, s.bi, 8, v);
    }
    if (cell == kSearchAll)
        return searchAll(colors_.data(), static_cast<int>(colors_.size()),
                         Rgb{static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v)});
    return searchLong(cell, v);
}

// Without a branch on what a cell holds (one mispredicts for pixels of
// every colour): every pixel as if its cell held one index, then those
// whose cells hold a list, kept aside, as if it were of four, then of
// eight, then the others.
void NearestColors::mapBlock(const std::uint32_t* in, std::size_t count, const Values& value,
                             std::uint32_t* to) {
    const std::uint16_t* cells = cells_.data();
    const Short* shorts = shorts_.data();
    const Short* eights = eights_.data();
    std::uint32_t at[kBlock];
    std::uint16_t aside[kBlock];
    std::size_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        constexpr int s = 8 - kBits, m = (1 << kBits) - 1;
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i r =
            _mm_and_si128(_mm_srli_epi32(v, 16 + s - 2 * kBits), _mm_set1_epi32(m << 2 * kBits));
        const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 8 + s - kBits), _mm_set1_epi32(m << kBits));
        const __m128i b = _mm_and_si128(_mm_srli_epi32(v, s), _mm_set1_epi32(m));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + i), _mm_or_si128(_mm_or_si128(r, g), b));
    }
#endif
    for (; i < count; ++i)
        at[i] = cellIndex(in[i]);
    std::size_t kept = 0;
    for (i = 0; i < count; ++i) {
        const std::uint32_t cell = cells[at[i]];
        to[i] = value[cell & 0xFF];
        aside[kept] = static_cast<std::uint16_t>(i);
        kept += cell >= kFirstShort;
    }
    std::size_t left = 0;
    for (std::size_t j = 0; j < kept; ++j) {
        i = aside[j];
        const std::uint32_t cell = cells[at[i]];
        const std::uint32_t isFour = cell - kFirstShort < kFirstEight - kFirstShort;
        // shorts[0] stands in where the cell holds no list of four.
        const Short& s = shorts[(cell - kFirstShort) & (0u - isFour)];
        to[i] = value[static_cast<std::size_t>(nearestOf(s.rg, s.bi, 4, in[i]))];
        aside[left] = static_cast<std::uint16_t>(i);
        left += !isFour;
    }
    std::size_t rest = 0;
    for (std::size_t j = 0; j < left; ++j) {
        i = aside[j];
        const std::uint32_t cell = cells[at[i]];
        const std::uint32_t isEight = cell - kFirstEight < kFirstLong - kFirstEight;
        const Short& s = eights[2u * ((cell - kFirstEight) & (0u - isEight))];
        to[i] = value[static_cast<std::size_t>(nearestOf(s.rg, s.bi, 8, in[i]))];
        aside[rest] = static_cast<std::uint16_t>(i);
        rest += !isEight;
    }
    for (std::size_t j = 0; j < rest; ++j) {
        i = aside[j];
        to[i] = value[static_cast<std::size_t>(resolve(in[i], kBlockSide))];
    }
}

void NearestColors::mapRow(const std::uint32_t* rgb, std::size_t n, const Values& value, std::uint32_t* out) {
    if (colors_.empty()) {
        std::fill(out, out + n, 0u);
        return;
    }
    for (std::size_t from = 0; from < n; from += kBlock)
        mapBlock(rgb + from, std::min(kBlock, n - from), value, out + from);
}

void NearestColors::mapRow(const std::uint32_t* rgb, std::size_t n, const std::uint32_t* value,
                           std::uint32_t mask, std::uint32_t* out) {
    Values masked{};
    for (std::size_t i = 0; i < colors_.size(); ++i)
        masked[i] = value[i] & mask;
    mapRow(rgb, n, masked, out);
}

void NearestColors::mapRow24(const std::uint8_t* bgr, std::size_t n, const Values& value,
                             std::uint32_t* out) {
    if (colors_.empty()) {
        std::fill(out, out + n, 0u);
        return;
    }
    std::uint32_t rgb[kBlock];
    for (std::size_t from = 0; from < n; from += kBlock) {
        const std::size_t count = std::min(kBlock, n - from);
        const std::uint8_t* p = bgr + 3 * from;
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            // Four bytes at a time, but for the row's last pixel.
            for (const std::size_t whole = from + count < n ? count : count - 1; i < whole; ++i) {
                std::uint32_t w;
                std::memcpy(&w, p + 3 * i, 4);
                rgb[i] = w & 0xFFFFFF;
            }
        }
        for (; i < count; ++i)
            rgb[i] = std::uint32_t(p[3 * i + 2]) << 16 | std::uint32_t(p[3 * i + 1]) << 8 | p[3 * i];
        mapBlock(rgb, count, value, out + from);
    }
}

} // namespace platform::gdi

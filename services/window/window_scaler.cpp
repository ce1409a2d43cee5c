// The window's scaler.
#include "services/window/window_scaler.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "services/video.h"

namespace {

// The largest 4:3 rectangle centred in an area.
SDL_Rect pictureRect(int width, int height) {
    SDL_Rect r;
    // Cross-multiplied in 64 bits, so the shape is compared without rounding. A 1920 x 1080 area
    // gives 5760 >= 4320: the height decides, and the picture is 1440 x 1080 at x = 240. A 600 x
    // 800 area gives 1800 < 3200: the width decides, 600 x 450 at y = 175.
    if (std::int64_t(width) * 3 >= std::int64_t(height) * 4) {
        r.h = height;
        r.w = height * 4 / 3;
    } else {
        r.w = width;
        r.h = width * 3 / 4;
    }
    r.x = (width - r.w) / 2;
    r.y = (height - r.h) / 2;
    return r;
}

// Blends two 0xRRGGBB colours, the second by weight/256.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, int weight) {
    const std::uint32_t w = std::uint32_t(weight);
    const std::uint32_t v = 256 - w;
    // Red and blue share one multiplication: the weights add up to 256, so blue's product is at
    // most 0xFF00 and cannot carry into red. The mask drops the fraction bits that the shift
    // leaves in green's place.
    const std::uint32_t rb = (((a & 0xFF00FFu) * v + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((a & 0x00FF00u) * v + (b & 0x00FF00u) * w) >> 8) & 0x00FF00u;
    return rb | g;
}

}  // namespace

bool FrameScaler::sizeChanged(const SDL_Surface* target) const {
    return target->w != surfaceWidth_ || target->h != surfaceHeight_;
}

// top and bottom are set only when this returns true.
bool FrameScaler::compose(SDL_Surface* target, Repaint repaint, int& top, int& bottom) {
    const FrameBuffer& fb = frameBuffer();
    const int w = fb.width;
    const int h = fb.height;
    std::vector<std::uint32_t> rgb = frameToRgb();
    if (w <= 0 || h <= 0 || rgb.size() < std::size_t(w) * std::size_t(h)) return false;
    if (target->w <= 0 || target->h <= 0) return false;

    // Must come before rows are compared: the tables, the row cache and shownRgb_ fit only the
    // sizes last given to fitPicture.
    if (w != shownWidth_ || h != shownHeight_ || sizeChanged(target)) repaint = Repaint::Whole;
    if (repaint == Repaint::Whole) fitPicture(w, h, target->w, target->h);

    Rows frameRows{0, h - 1};
    if (repaint == Repaint::Changed) {
        frameRows = changedFrameRows(rgb);
        if (frameRows.empty()) return false;
    }
    // Rows outside frameRows keep their scaling from earlier calls; scaleDown may still need them
    // as the other half of a blend.
    scaleAcross(rgb, frameRows);
    Rows windowRows{0, pictureH_ - 1};
    if (repaint == Repaint::Changed) {
        windowRows = windowRowsShowing(frameRows);
        // A picture much smaller than the frame skips rows: with 200 frame rows on 50, the first
        // picture row is filtered from rows 1 and 2 and the next from 5 and 6, so a change in row
        // 3 alone shows nowhere.
        if (windowRows.empty()) return false;
    }

    const bool locked = SDL_MUSTLOCK(target);
    // Leaves before shownRgb_ takes the new frame, so the next call still finds these rows to
    // draw.
    if (locked && SDL_LockSurface(target) != 0) return false;
    scaleDown(target, repaint, windowRows);
    reportBand(repaint, windowRows, top, bottom);
    if (!writesDirectly(target)) convertRows(target, top, bottom);
    if (locked) SDL_UnlockSurface(target);
    shownRgb_ = std::move(rgb);
    return true;
}

void FrameScaler::fitPicture(int frameWidth, int frameHeight, int surfaceWidth, int surfaceHeight) {
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    shownWidth_ = frameWidth;
    shownHeight_ = frameHeight;
    // Both modes fill the same 4:3 picture. The frame is first blown up
    // by whole factors, every pixel the same number of texels, and only
    // then filtered down to the picture, so that no row or column ends
    // up thicker than its neighbours. The two steps are done at once:
    // each window pixel is filtered from the two texels around its
    // centre, and a texel is its frame pixel.
    const SDL_Rect picture = pictureRect(surfaceWidth, surfaceHeight);
    pictureX_ = picture.x;
    pictureY_ = picture.y;
    pictureW_ = picture.w;
    pictureH_ = picture.h;
    const auto taps = [](int out, int size) {
        std::vector<Tap> result(std::size_t(std::max(out, 0)));
        if (out <= 0) return result;
        // Rounded up, so there are at least as many texels as window pixels: 200 rows on 1080 give
        // factor 6 and 1200 texels.
        const int factor = std::max(1, (out + size - 1) / size);
        const int texels = size * factor;
        for (int i = 0; i < out; ++i) {
            // Pixel centres mapped onto texel centres. With 1200 texels on 1080 rows, i = 5 gives
            // u = 5.61: texels 5 and 6, which are frame rows 0 and 1, the second weighing 156 of
            // 256.
            double u = (i + 0.5) * texels / out - 0.5;
            u = std::clamp(u, 0.0, double(texels - 1));
            const int t0 = int(std::floor(u));
            const int t1 = std::min(t0 + 1, texels - 1);
            int weight = int(std::lround((u - t0) * 256.0));
            int first = t0 / factor;
            int second = t1 / factor;
            // A fraction just below 1 can round up to 256, which stands for the second pixel
            // alone.
            if (weight >= 256) {
                first = second;
                weight = 0;
            }
            // One pixel is enough here: the scaling loops then copy instead of blending, and
            // windowRowsShowing does not count a neighbour that has no share.
            if (weight == 0 || first == second) {
                second = first;
                weight = 0;
            }
            result[std::size_t(i)] = Tap{first, second, weight};
        }
        return result;
    };
    columnTaps_ = taps(pictureW_, frameWidth);
    rowTaps_ = taps(pictureH_, frameHeight);
    rowCache_.assign(std::size_t(frameHeight) * std::size_t(std::max(pictureW_, 0)), 0);
    // With nothing to compare against, changedFrameRows reports every row.
    shownRgb_.clear();
}

FrameScaler::Rows FrameScaler::changedFrameRows(const std::vector<std::uint32_t>& rgb) const {
    const int w = shownWidth_;
    const int h = shownHeight_;
    // Nothing shown to compare with: every row.
    if (shownRgb_.size() != rgb.size()) return Rows{0, h - 1};
    // Starts out empty. The result is one span, unchanged rows between included: changes in rows
    // 10 and 50 give 10 to 50.
    Rows rows{h, -1};
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* a = &rgb[std::size_t(y) * w];
        const std::uint32_t* b = &shownRgb_[std::size_t(y) * w];
        if (!std::equal(a, a + w, b)) {
            rows.first = std::min(rows.first, y);
            rows.last = y;
        }
    }
    return rows;
}

void FrameScaler::scaleAcross(const std::vector<std::uint32_t>& rgb, Rows frameRows) {
    const int w = shownWidth_;
    for (int y = frameRows.first; y <= frameRows.last; ++y) {
        const std::uint32_t* src = &rgb[std::size_t(y) * w];
        std::uint32_t* dst = &rowCache_[std::size_t(y) * pictureW_];
        for (int x = 0; x < pictureW_; ++x) {
            const Tap& c = columnTaps_[std::size_t(x)];
            dst[x] = c.weight == 0 ? src[c.first] : blend(src[c.first], src[c.second], c.weight);
        }
    }
}

FrameScaler::Rows FrameScaler::windowRowsShowing(Rows frameRows) const {
    Rows rows{pictureH_, -1};
    for (int i = 0; i < pictureH_; ++i) {
        const Tap& r = rowTaps_[std::size_t(i)];
        // With 200 frame rows on 1080, a change in frame row 1 alone gives picture rows 5 to 10,
        // the outer two blended with its neighbours.
        if ((r.first >= frameRows.first && r.first <= frameRows.last) ||
            (r.second >= frameRows.first && r.second <= frameRows.last)) {
            rows.first = std::min(rows.first, i);
            rows.last = i;
        }
    }
    return rows;
}

bool FrameScaler::writesDirectly(const SDL_Surface* target) {
    return target->format->format == SDL_PIXELFORMAT_RGB888 || target->format->format == SDL_PIXELFORMAT_ARGB8888;
}

void FrameScaler::scaleDown(SDL_Surface* target, Repaint repaint, Rows windowRows) {
    const int sw = target->w;
    const int sh = target->h;
    const bool direct = writesDirectly(target);
    // Laid out as the whole surface without padding, so window rows index it directly.
    if (!direct) composed_.resize(std::size_t(sw) * std::size_t(sh));
    const auto rowOf = [&](int y) -> std::uint32_t* {
        // The pitch is in bytes and may exceed the row's pixels, hence the byte pointer.
        if (direct)
            return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                    std::size_t(y) * target->pitch);
        return &composed_[std::size_t(y) * sw];
    };
    // Blended colours have a zero top byte, which ARGB8888 would read as fully transparent.
    const std::uint32_t opaque = target->format->format == SDL_PIXELFORMAT_ARGB8888 ? 0xFF000000u : 0;

    // A partial repaint leaves the black margins as the last whole one drew them.
    if (repaint == Repaint::Whole) {
        for (int y = 0; y < sh; ++y) std::fill_n(rowOf(y), sw, opaque);
    }
    for (int i = windowRows.first; i <= windowRows.last; ++i) {
        const Tap& r = rowTaps_[std::size_t(i)];
        const std::uint32_t* a = &rowCache_[std::size_t(r.first) * pictureW_];
        const std::uint32_t* b = &rowCache_[std::size_t(r.second) * pictureW_];
        std::uint32_t* out = rowOf(pictureY_ + i) + pictureX_;
        if (r.weight == 0) {
            for (int x = 0; x < pictureW_; ++x) out[x] = a[x] | opaque;
        } else {
            for (int x = 0; x < pictureW_; ++x) out[x] = blend(a[x], b[x], r.weight) | opaque;
        }
    }
}

void FrameScaler::reportBand(Repaint repaint, Rows windowRows, int& top, int& bottom) const {
    // Picture rows become window rows, and the inclusive last row becomes an exclusive bottom.
    top = repaint == Repaint::Whole ? 0 : pictureY_ + windowRows.first;
    bottom = repaint == Repaint::Whole ? surfaceHeight_ : pictureY_ + windowRows.last + 1;
}

void FrameScaler::convertRows(SDL_Surface* target, int top, int bottom) const {
    const int sw = target->w;
    // Runs while compose still holds the surface's lock, as it writes to the pixels.
    SDL_ConvertPixels(sw, bottom - top, SDL_PIXELFORMAT_RGB888, &composed_[std::size_t(top) * sw], sw * 4,
                      target->format->format,
                      static_cast<std::uint8_t*>(target->pixels) + std::size_t(top) * target->pitch, target->pitch);
}

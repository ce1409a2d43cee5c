// The scaler of the window: the frame buffer scaled on the processor into
// the window's own surface, at the 4:3 picture of a PC monitor with black
// around it. The frame is blown up by whole factors and then filtered down
// to the picture, so no graphics library is needed for a 320 x 200 screen.
#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

class FrameScaler {
  public:
    // Whole: the surface scaled afresh, black around the picture. Changed:
    // only the rows of the window that show frame rows changed since the
    // last call are worked out again; a new frame or surface size is whole
    // all the same.
    enum class Repaint { Whole, Changed };

    // Scales the frame into the surface. Gives the window rows written,
    // [top, bottom); false when there is nothing to show.
    bool compose(SDL_Surface* target, Repaint repaint, int& top, int& bottom);

    // The surface's size is not the one the picture was last scaled to.
    bool sizeChanged(const SDL_Surface* target) const;

  private:
    // Rows from first to last, both included; none when last < first.
    struct Rows {
        int first;
        int last;
        bool empty() const { return last < first; }
    };

    // The picture's place in a surface of this size and the scaling tables
    // for a frame of this size; nothing is shown yet.
    void fitPicture(int frameWidth, int frameHeight, int surfaceWidth, int surfaceHeight);
    // The frame rows that differ from the frame shown last; every row when
    // none was shown.
    Rows changedFrameRows(const std::vector<std::uint32_t>& rgb) const;
    // Those frame rows scaled across into the row cache.
    void scaleAcross(const std::vector<std::uint32_t>& rgb, Rows frameRows);
    // The picture's rows that are filtered from any of those frame rows.
    Rows windowRowsShowing(Rows frameRows) const;
    // The surface takes the scaled rows as they are (32-bit RGB); any other
    // pixel format gets them through composed_ and convertRows.
    static bool writesDirectly(const SDL_Surface* target);
    // Those picture rows filtered down from the row cache into the surface,
    // or into composed_; on a whole repaint black around them first.
    void scaleDown(SDL_Surface* target, Repaint repaint, Rows windowRows);
    // The window rows written, [top, bottom).
    void reportBand(Repaint repaint, Rows windowRows, int& top, int& bottom) const;
    // The window rows [top, bottom) of composed_ into the surface's format.
    void convertRows(SDL_Surface* target, int top, int bottom) const;

    // The frame as shown last (0xRRGGBB), the picture's place in the
    // window, and the scaling tables that map window pixels to frame
    // pixels: for each column and row the two frame pixels it is filtered
    // from and the second one's weight out of 256.
    std::vector<std::uint32_t> shownRgb_;
    int shownWidth_ = 0;
    int shownHeight_ = 0;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    struct Tap {
        int first;
        int second;
        int weight;
    };
    std::vector<Tap> columnTaps_;
    std::vector<Tap> rowTaps_;
    int pictureX_ = 0, pictureY_ = 0, pictureW_ = 0, pictureH_ = 0;
    std::vector<std::uint32_t> rowCache_;  // frame rows scaled across, one per frame row
    std::vector<std::uint32_t> composed_;  // for a window surface of another pixel format
};

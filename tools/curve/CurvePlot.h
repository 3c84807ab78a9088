#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// One level of the checker's table: its index, its difficulty label, its naive share and
/// the shares of the player panel's models (negative where the table has none).
struct CurvePoint {
    int index = 0;
    std::string difficulty;
    double naiveShare = 0;  // 0 to 1
    std::vector<double> modelShares;
};

/// The real players' side of a level, from the funnel report: completions per start.
struct PlayerShare {
    int index = 0;
    double completionPerStart = 0;  // 0 to 1
};

/// An RGBA picture of the naive share by level index, one dot per level coloured by its
/// difficulty, over the bands each difficulty is tuned to, with axes, labels and a key;
/// each model of the player panel is a line of its own colour over them.
class CurvePlot {
public:
    CurvePlot(int width, int height);

    /// False with `error` set when no font is found. `models` names the series of each
    /// point's modelShares; `players` (may be empty) are drawn as rings beside the naive
    /// player's dots.
    bool Draw(const std::vector<CurvePoint>& points, const std::vector<std::string>& models, std::string& error,
              const std::vector<PlayerShare>& players = {});
    bool Write(const std::filesystem::path& file) const;

    /// The colour a difficulty's dots are drawn in (RGB).
    static std::uint32_t ColourOf(const std::string& difficulty);

private:
    void Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb, float alpha = 1);
    void Dot(float cx, float cy, float radius, std::uint32_t rgb);
    void Line(float x0, float y0, float x1, float y1, std::uint32_t rgb, int thickness);
    void Text(float x, float baseline, float size, const std::string& text, std::uint32_t rgb, bool centred = false);
    float TextWidth(float size, const std::string& text) const;
    float X(double index, int count) const;
    float Y(double share) const;

    int width, height;
    int left = 90, right = 40, top = 86, bottom = 70;
    std::vector<std::uint8_t> pixels;
    std::vector<unsigned char> font;
};

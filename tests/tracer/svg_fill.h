// Reads the engine's documents back as filled shapes: every path element with its fill colour,
// its subpaths flattened to polygons (cubic pieces by uniform steps), and a nonzero fill test.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tracer_test {

struct FillPoint {
    double x;
    double y;
};

struct FilledShape {
    std::vector<std::vector<FillPoint>> polygons; // closed subpaths
    std::array<std::uint8_t, 3> colour{};

    // Winding number around (x, y) by crossings of a ray to the right; nonzero is inside.
    bool contains(double x, double y) const
    {
        int total = 0;
        for (const auto &polygon : polygons)
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const FillPoint &a = polygon[i];
                const FillPoint &b = polygon[(i + 1) % polygon.size()];
                if ((a.y <= y) == (b.y <= y))
                    continue;
                if (a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) > x)
                    total += b.y > a.y ? 1 : -1;
            }
        return total != 0;
    }
};

// The path elements of a document in order, for any curve mode ("M x,y L x,y" outlines and
// "M x y C x y x y x y" splines).
inline std::vector<FilledShape> filled_shapes(const std::string &svg)
{
    constexpr int steps = 24;
    std::vector<FilledShape> shapes;
    std::istringstream lines(svg);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("<path d=\"", 0) != 0)
            continue;
        std::string data = line.substr(9, line.find('"', 9) - 9);
        for (char &c : data)
            if (c == ',')
                c = ' ';
        const std::size_t f = line.find("fill=\"#") + 7;
        FilledShape shape;
        for (int k = 0; k < 3; ++k)
            shape.colour[k] = static_cast<std::uint8_t>(std::stoi(line.substr(f + 2 * k, 2), nullptr, 16));
        const std::size_t t = line.find("translate(") + 10;
        const std::size_t comma = line.find(',', t);
        const double tx = std::stod(line.substr(t, comma - t));
        const double ty = std::stod(line.substr(comma + 1, line.find(')', comma) - comma - 1));

        std::istringstream tokens(data);
        std::string token;
        FillPoint current{0, 0};
        auto number = [&](std::string first) { return std::stod(first); };
        while (tokens >> token) {
            const char command = token[0];
            if (command == 'Z')
                continue;
            auto read = [&](std::string head) {
                std::string second;
                tokens >> second;
                return FillPoint{number(head) + tx, number(second) + ty};
            };
            if (command == 'M' || command == 'L') {
                current = read(token.substr(1));
                if (command == 'M')
                    shape.polygons.push_back({});
                shape.polygons.back().push_back(current);
            } else if (command == 'C') {
                const FillPoint c1 = read(token.substr(1));
                std::string next;
                tokens >> next;
                const FillPoint c2 = read(next);
                tokens >> next;
                const FillPoint end = read(next);
                for (int s = 1; s <= steps; ++s) {
                    const double u = static_cast<double>(s) / steps, v = 1.0 - u;
                    const double b0 = v * v * v, b1 = 3 * u * v * v, b2 = 3 * u * u * v, b3 = u * u * u;
                    shape.polygons.back().push_back({b0 * current.x + b1 * c1.x + b2 * c2.x + b3 * end.x,
                                                     b0 * current.y + b1 * c1.y + b2 * c2.y + b3 * end.y});
                }
                current = end;
            }
        }
        shapes.push_back(std::move(shape));
    }
    return shapes;
}

// The top-most (last written) shape that covers (x, y), if any.
inline const FilledShape *top_shape_at(const std::vector<FilledShape> &shapes, double x, double y)
{
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
        if (it->contains(x, y))
            return &*it;
    return nullptr;
}

} // namespace tracer_test

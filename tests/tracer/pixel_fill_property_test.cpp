// Property: in binary Pixel mode the traced document, filled with the nonzero rule and sampled
// at pixel centres, reproduces the ink exactly, holes and islands included.
#include "nookly_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Point {
    double x;
    double y;
};
using Polygon = std::vector<Point>;
using Shape = std::vector<Polygon>; // one path element: its closed subpaths

// Reads the path lines of the document: "M x,y L x,y ... Z " data and a translate.
std::vector<Shape> parse_shapes(const std::string &svg)
{
    std::vector<Shape> shapes;
    std::istringstream lines(svg);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("<path d=\"", 0) != 0)
            continue;
        const std::size_t data_end = line.find('"', 9);
        const std::string data = line.substr(9, data_end - 9);
        const std::size_t t = line.find("translate(") + 10;
        const std::size_t comma = line.find(',', t);
        const double tx = std::stod(line.substr(t, comma - t));
        const double ty = std::stod(line.substr(comma + 1, line.find(')', comma) - comma - 1));
        Shape shape;
        std::istringstream tokens(data);
        std::string token;
        while (tokens >> token) {
            if (token == "Z")
                continue;
            const std::size_t sep = token.find(',');
            const Point p{std::stod(token.substr(1, sep - 1)) + tx, std::stod(token.substr(sep + 1)) + ty};
            if (token[0] == 'M')
                shape.push_back({});
            shape.back().push_back(p);
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// Winding number of the closed polygons around (x, y), by crossings of a ray to the right.
int winding(const Shape &shape, double x, double y)
{
    int total = 0;
    for (const Polygon &polygon : shape) {
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point &a = polygon[i];
            const Point &b = polygon[(i + 1) % polygon.size()];
            if ((a.y <= y) == (b.y <= y))
                continue;
            const double cross_x = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
            if (cross_x > x)
                total += b.y > a.y ? 1 : -1;
        }
    }
    return total;
}

TEST(PixelFillProperty, NonzeroFillReproducesTheInk)
{
    std::mt19937 random(20261214);
    for (int round = 0; round < 400; ++round) {
        const std::size_t width = 1 + random() % 11;
        const std::size_t height = 1 + random() % 11;
        const unsigned density = 20 + random() % 61; // percent of ink
        std::vector<bool> ink(width * height);
        std::vector<std::uint8_t> rgba;
        for (std::size_t i = 0; i < width * height; ++i) {
            ink[i] = random() % 100 < density;
            const std::uint8_t v = ink[i] ? 0 : 255;
            rgba.insert(rgba.end(), {v, v, v, 255});
        }
        char *error = nullptr;
        char *svg = nookly_trace(rgba.data(), width, height, 0, 6, 60, 45, 0, 4.0, 2, true, &error);
        ASSERT_NE(svg, nullptr) << error;
        const std::vector<Shape> shapes = parse_shapes(svg);
        nookly_free_string(svg);

        std::string expected, actual;
        for (std::size_t y = 0; y < height; ++y) {
            for (std::size_t x = 0; x < width; ++x) {
                bool filled = false;
                for (const Shape &shape : shapes)
                    filled = filled || winding(shape, x + 0.5, y + 0.5) != 0;
                expected += ink[y * width + x] ? '#' : '.';
                actual += filled ? '#' : '.';
            }
            expected += '\n';
            actual += '\n';
        }
        ASSERT_EQ(actual, expected) << "round " << round << ", " << width << "x" << height;
    }
}

} // namespace

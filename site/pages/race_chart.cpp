#include "site/pages/race_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "site/model/places.h"
#include "site/pages/html.h"
#include "site/pages/numbers.h"
#include "site/pages/tie_texts.h"

namespace site {

namespace {

// The drawing's own units; the style sheet scales it to the page.
constexpr double kWidth = 800;
constexpr double kHeight = 460;
constexpr double kLeft =
    80;  // room for three-digit totals and the axis label, in large letters too
constexpr double kRight = 100;  // room for the team codes at the lines' ends, and their leaders
constexpr double kTop = 16;
constexpr double kBottom = 52;
// The least distance between two end labels: for the labels of a wide screen or a page, and for
// the larger ones of a narrow screen, where the drawing shrinks to half its size or less.
constexpr double kLabelGap = 19;
constexpr double kNarrowLabelGap = 26;
constexpr double kMarker = 4.5;  // a point's marker: about its radius
constexpr double kReach = 40;    // how far from a point a tap still reads it

// Beside its colour, each team's line has a dash pattern and its points a marker shape; the
// fifteen pairs of the two differ, so no two of fifteen teams look alike without colour.
constexpr const char* kDashes[] = {"", "10 5", "2 4"};
constexpr int kShapes = 5;  // circle, square, triangle, diamond, triangle pointing down
constexpr int kDashCount = static_cast<int>(sizeof kDashes / sizeof kDashes[0]);

// The value axis: from `low` to `high`, with a labelled line at each multiple of `step`.
struct Scale {
  double low;
  double high;
  double step;
};

// About five lines of whole steps (1, 2 or 5 times a power of ten) over the totals; the axis
// ends a fifth of a step (or half a step, or one) beyond them, so that the lowest and highest
// totals lie near its ends.
Scale value_scale(double least, double most) {
  if (!(least <= most)) return {0, 10, 2};  // no figures at all
  const double range = std::max(most - least, 5.0);
  const double rough = range / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double step = magnitude;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * magnitude;
    if (step >= rough) break;
  }
  double unit = step;
  for (double part : {5.0, 2.0}) {
    if (std::fmod(step, part) == 0) {
      unit = step / part;
      break;
    }
  }
  const double low = std::floor(least / unit) * unit;
  double high = std::ceil(most / unit) * unit;
  if (high <= low) high = low + unit;
  return {low, high, step};
}

struct Plot {
  int span;  // weeks on the time axis
  Scale scale;

  double x(int week) const {
    const double width = kWidth - kLeft - kRight;
    if (span <= 1) return kLeft + width / 2;
    return kLeft + width * (week - 1) / (span - 1);
  }
  double y(double value) const {
    const double height = kHeight - kTop - kBottom;
    return kTop + height * (scale.high - value) / (scale.high - scale.low);
  }
};

std::string coordinate(double value) {
  return fixed(value, 1);
}

// The outline of marker `shape` (of kShapes) centred on (x, y), `r` about its radius.
std::string marker_path(int shape, double x, double y, double r) {
  const auto c = [](double value) { return fixed(value, 1); };
  switch (shape) {
    case 0:
      return "M" + c(x - r) + " " + c(y) + "a" + c(r) + " " + c(r) + " 0 1 0 " + c(2 * r) + " 0a" +
             c(r) + " " + c(r) + " 0 1 0 " + c(-2 * r) + " 0Z";
    case 1: {
      const double h = r * 0.85;
      return "M" + c(x - h) + " " + c(y - h) + "h" + c(2 * h) + "v" + c(2 * h) + "h" + c(-2 * h) +
             "Z";
    }
    case 2:
      return "M" + c(x) + " " + c(y - 1.25 * r) + "L" + c(x + 1.1 * r) + " " + c(y + 0.7 * r) +
             "L" + c(x - 1.1 * r) + " " + c(y + 0.7 * r) + "Z";
    case 3:
      return "M" + c(x) + " " + c(y - 1.3 * r) + "L" + c(x + 1.3 * r) + " " + c(y) + "L" + c(x) +
             " " + c(y + 1.3 * r) + "L" + c(x - 1.3 * r) + " " + c(y) + "Z";
    default:
      return "M" + c(x) + " " + c(y + 1.25 * r) + "L" + c(x + 1.1 * r) + " " + c(y - 0.7 * r) +
             "L" + c(x - 1.1 * r) + " " + c(y - 0.7 * r) + "Z";
  }
}

int shape_of(size_t team) {
  return static_cast<int>(team % kShapes);
}

const char* dash_of(size_t team) {
  return kDashes[team % kDashCount];
}

// The dash pattern as an attribute, none for a solid line.
std::string dash_attribute(size_t team) {
  const std::string dash = dash_of(team);
  return dash.empty() ? "" : " stroke-dasharray=\"" + dash + "\"";
}

double channel(unsigned value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// `colour` darkened until text in it has a contrast of at least 4.5 to 1 on white.
std::string text_colour(const std::string& colour) {
  unsigned rgb[3];
  for (int i = 0; i < 3; ++i)
    rgb[i] = static_cast<unsigned>(std::stoul(colour.substr(1 + 2 * i, 2), nullptr, 16));
  for (;;) {
    const double luminance =
        0.2126 * channel(rgb[0]) + 0.7152 * channel(rgb[1]) + 0.0722 * channel(rgb[2]);
    if (1.05 / (luminance + 0.05) >= 4.6) break;
    for (unsigned& c : rgb) c = c * 9 / 10;
  }
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return text;
}

void append_axes(std::string& out, const Plot& plot) {
  out += "<g class=\"axis\">\n";
  const double first = std::ceil(plot.scale.low / plot.scale.step) * plot.scale.step;
  for (double value = first; value <= plot.scale.high + plot.scale.step / 1000;
       value += plot.scale.step) {
    const std::string y = coordinate(plot.y(value));
    out += "<line class=\"grid\" x1=\"" + coordinate(kLeft) + "\" x2=\"" +
           coordinate(kWidth - kRight) + "\" y1=\"" + y + "\" y2=\"" + y + "\"/>";
    out += "<text x=\"" + coordinate(kLeft - 8) + "\" y=\"" + y +
           "\" text-anchor=\"end\" dominant-baseline=\"middle\">" + fixed(value, 0) + "</text>\n";
  }
  // About twenty labels at most, counted back from the last week, which always has its label.
  const int every = plot.span <= 16    ? 1
                    : plot.span <= 40  ? 2
                    : plot.span <= 100 ? 5
                                       : (plot.span + 19) / 20;
  const std::string base = coordinate(kHeight - kBottom);
  out += "<line class=\"base\" x1=\"" + coordinate(kLeft) + "\" x2=\"" +
         coordinate(kWidth - kRight) + "\" y1=\"" + base + "\" y2=\"" + base + "\"/>\n";
  for (int week = 1; week <= plot.span; ++week) {
    if ((plot.span - week) % every != 0) continue;
    const std::string x = coordinate(plot.x(week));
    out += "<line class=\"tick\" x1=\"" + x + "\" x2=\"" + x + "\" y1=\"" + base + "\" y2=\"" +
           coordinate(kHeight - kBottom + 5) + "\"/>";
    out += "<text x=\"" + x + "\" y=\"" + coordinate(kHeight - kBottom + 20) +
           "\" text-anchor=\"middle\">" + std::to_string(week) + "</text>\n";
  }
  out += "<text class=\"label\" x=\"" + coordinate(kLeft + (kWidth - kLeft - kRight) / 2) +
         "\" y=\"" + coordinate(kHeight - 8) + "\" text-anchor=\"middle\">Week</text>\n";
  out += "<text class=\"label\" transform=\"translate(16 " +
         coordinate(kTop + (kHeight - kTop - kBottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">Total points</text>\n";
  out += "</g>\n";
}

// The end labels' heights: at their lines' last points where those are `gap` apart, and else in
// runs `gap` apart, each run centred on the points of its labels, inside the drawing.
std::vector<double> label_heights(const std::vector<double>& wanted, double gap) {
  std::vector<size_t> order(wanted.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return wanted[a] < wanted[b]; });
  struct Run {
    size_t first, count;  // in `order`
    double top;           // the first label's height
  };
  const double low = kTop, high = kHeight - kBottom;
  const auto place = [&](Run& run) {
    double sum = 0;
    for (size_t k = run.first; k < run.first + run.count; ++k) sum += wanted[order[k]];
    const double span = gap * static_cast<double>(run.count - 1);
    run.top = std::clamp(sum / static_cast<double>(run.count) - span / 2, low,
                         std::max(low, high - span));
  };
  std::vector<Run> runs;
  for (size_t k = 0; k < order.size(); ++k) {
    runs.push_back({k, 1, 0});
    place(runs.back());
    // Runs that overlap the one before become one, until none does.
    while (runs.size() > 1) {
      Run& before = runs[runs.size() - 2];
      const Run& last = runs.back();
      if (before.top + gap * static_cast<double>(before.count) <= last.top) break;
      before.count += last.count;
      runs.pop_back();
      place(runs.back());
    }
  }
  std::vector<double> heights(wanted.size());
  for (const Run& run : runs) {
    for (size_t k = 0; k < run.count; ++k) {
      heights[order[run.first + k]] = run.top + gap * static_cast<double>(k);
    }
  }
  return heights;
}

}  // namespace

std::string team_colour(size_t index) {
  // Chosen apart from one another in normal sight and as red-green colour blindness sees them,
  // each at least 3:1 against white; the first ones the farthest apart.
  static const char* const kColours[] = {"#0087ff", "#4ba51e", "#872d4b", "#001eff",
                                         "#6996a5", "#870fb4", "#d27869", "#4b692d",
                                         "#3c5aff", "#b478d2", "#f01e87", "#870f78"};
  constexpr size_t kCount = sizeof kColours / sizeof kColours[0];
  if (index < kCount) return kColours[index];
  // Further teams: hues a golden angle apart, at a middle lightness.
  const double hue = std::fmod(static_cast<double>(index - kCount) * 137.508 + 20, 360.0);
  const double s = 0.65, l = 0.42;
  const double chroma = (1 - std::fabs(2 * l - 1)) * s;
  const double part = chroma * (1 - std::fabs(std::fmod(hue / 60, 2) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60)) {
    case 0:
      r = chroma, g = part;
      break;
    case 1:
      r = part, g = chroma;
      break;
    case 2:
      g = chroma, b = part;
      break;
    case 3:
      g = part, b = chroma;
      break;
    case 4:
      r = part, b = chroma;
      break;
    default:
      r = chroma, b = part;
      break;
  }
  const double m = l - chroma / 2;
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x",
                static_cast<unsigned>(std::lround((r + m) * 255)),
                static_cast<unsigned>(std::lround((g + m) * 255)),
                static_cast<unsigned>(std::lround((b + m) * 255)));
  return text;
}

void append_race_chart(std::string& out, const SiteModel& model,
                       const std::vector<std::string>& team_urls) {
  const int weeks = static_cast<int>(model.standings.size());
  // Each team's line starts at its first week: the rows before it are not standings.
  std::vector<int> first(model.teams.size());
  for (size_t t = 0; t < model.teams.size(); ++t) first[t] = model.teams[t].first_week - 1;
  double least = HUGE_VAL, most = -HUGE_VAL;
  for (int w = 0; w < weeks; ++w) {
    for (size_t t = 0; t < model.teams.size(); ++t) {
      const double total = model.standings[w].year[t].total;
      if (w < first[t] || !std::isfinite(total)) continue;
      least = std::min(least, total);
      most = std::max(most, total);
    }
  }
  const Plot plot{std::max(weeks, 1), value_scale(least, most)};
  std::vector<std::vector<std::string>> places_by_week;
  for (int w = 0; w < weeks; ++w) {
    const std::vector<int> teams = entrants(model, w + 1);
    places_by_week.push_back(place_texts(places(model.standings[w].year, teams), teams));
  }

  out += "<figure class=\"race\">\n<div class=\"chart\"><svg class=\"race\" viewBox=\"0 0 " +
         fixed(kWidth, 0) + " " + fixed(kHeight, 0) + "\" data-reach=\"" + fixed(kReach, 0) +
         "\" role=\"img\" aria-label=\"Total points of every team, week by week\">\n";
  append_axes(out, plot);

  std::vector<size_t> labelled;  // the teams with a line to label: those with a week in it
  std::vector<double> ends;
  out += "<g class=\"lines\">\n";
  for (size_t t = 0; t < model.teams.size(); ++t) {
    const SiteTeam& team = model.teams[t];
    const std::string colour = team_colour(t);
    const auto y_of = [&](int w) {
      const double total = model.standings[w].year[t].total;
      return plot.y(std::isfinite(total) ? total : plot.scale.low);
    };
    out += "<g class=\"team\" data-index=\"" + std::to_string(t) + "\">\n<polyline data-team=\"";
    append_escaped(out, team.code);
    out += "\" stroke=\"" + colour + "\"" + dash_attribute(t) + " points=\"";
    for (int w = first[t]; w < weeks; ++w) {
      if (w > first[t]) out += ' ';
      out += coordinate(plot.x(w + 1)) + "," + coordinate(y_of(w));
    }
    out += "\"><title>";
    append_escaped(out, team.name);
    out += " (";
    append_escaped(out, team.code);
    out += ")";
    if (first[t] < weeks) {
      out += ": " + points(model.standings[weeks - 1].year[t].total) + " points in week " +
             std::to_string(weeks) + ", place " + places_by_week[weeks - 1][t];
    } else {
      out += ": joins in week " + std::to_string(team.first_week);
    }
    out += "</title></polyline>\n";
    for (int w = first[t]; w < weeks; ++w) {
      const double x = plot.x(w + 1), y = y_of(w);
      out += "<path class=\"pt\" data-x=\"" + coordinate(x) + "\" data-y=\"" + coordinate(y) +
             "\" d=\"" + marker_path(shape_of(t), x, y, kMarker) + "\" fill=\"" + colour +
             "\"><title>";
      append_escaped(out, team.code);
      out += ", week " + std::to_string(w + 1) + " (";
      append_escaped(out, model.weeks[w].date);
      out += "): " + points(model.standings[w].year[t].total) + " points, place " +
             places_by_week[w][t] + "</title></path>\n";
    }
    out += "</g>\n";
    if (first[t] < weeks) {
      labelled.push_back(t);
      ends.push_back(y_of(weeks - 1));
    }
  }
  out += "</g>\n";
  // Two sets of end labels, one for a wide screen and the larger one a narrow screen shows
  // instead: the style sheet shows one of them.
  const double end_x = weeks > 0 ? plot.x(weeks) : kLeft;
  const double label_x = end_x + 34;
  for (const auto& [kind, gap] : {std::pair{"wide", kLabelGap}, {"narrow", kNarrowLabelGap}}) {
    const std::vector<double> heights = label_heights(ends, gap);
    out += std::string("<g class=\"ends ") + kind + "\">\n";
    for (size_t k = 0; k < labelled.size(); ++k) {
      const size_t t = labelled[k];
      // A label pushed away from its line's end has a thin line back to it.
      if (std::fabs(heights[k] - ends[k]) > kMarker) {
        out += "<line class=\"leader\" x1=\"" + coordinate(end_x + kMarker + 1) + "\" y1=\"" +
               coordinate(ends[k]) + "\" x2=\"" + coordinate(label_x - 2) + "\" y2=\"" +
               coordinate(heights[k]) + "\" stroke=\"" + team_colour(t) + "\"/>";
      }
      out += "<text class=\"end\" data-index=\"" + std::to_string(t) + "\" x=\"" +
             coordinate(label_x) + "\" y=\"" + coordinate(heights[k]) +
             "\" dominant-baseline=\"middle\" fill=\"" + text_colour(team_colour(t)) + "\">";
      append_escaped(out, model.teams[t].code);
      out += "</text>\n";
    }
    out += "</g>\n";
  }
  out +=
      "</svg></div>\n<p class=\"readout\" aria-live=\"polite\">Point at or tap a point to read "
      "its figures; pick a team below to bring its line forward.</p>\n<figcaption>\n<ul "
      "class=\"legend\">\n";
  // The legend in the order of the last week's standings; teams yet to join follow.
  std::vector<int> order;
  if (weeks > 0) order = standing_order(model.standings[weeks - 1].year, entrants(model, weeks));
  for (size_t t = 0; t < model.teams.size(); ++t) {
    if (weeks == 0 || !takes_part(model.teams[t], weeks)) order.push_back(static_cast<int>(t));
  }
  for (const int index : order) {
    const auto t = static_cast<size_t>(index);
    const std::string colour = team_colour(t);
    out += "<li data-index=\"" + std::to_string(t) +
           "\"><button type=\"button\" class=\"pick\" aria-pressed=\"false\" data-index=\"" +
           std::to_string(t) +
           "\"><svg class=\"sample\" aria-hidden=\"true\" viewBox=\"0 0 36 14\" width=\"36\" "
           "height=\"14\"><line x1=\"2\" y1=\"7\" x2=\"34\" y2=\"7\" stroke=\"" +
           colour + "\"" + dash_attribute(t) + "/><path d=\"" + marker_path(shape_of(t), 18, 7, 4) +
           "\" fill=\"" + colour + "\"/></svg><span class=\"vh\">Bring forward the line of </span>";
    append_escaped(out, model.teams[t].code);
    out += "</button> <a href=\"" + team_urls[t] + "\">";
    append_escaped(out, model.teams[t].name);
    out += "</a></li>\n";
  }
  out += "</ul>\n</figcaption>\n</figure>\n";
}

}  // namespace site

#!/usr/bin/env python3
"""Draws the endless series' grades against their target band as an SVG, from the rows that
bench_generator writes (ROOSTMERE_GRADES_JSON=FILE). Plain SVG by hand, no plotting library.

  ROOSTMERE_GRADES_JSON=grades.json taskset -c 2 ./build/release/bench/bench_generator \\
      --benchmark_filter=Endless
  python3 bench/plot_grades.py grades.json docs/generator-grades.svg [--levels 200]
"""
import argparse
import json

BAND = 0.6  # EndlessSeries::kBand
COLOURS = {"plain": "#4c9a2a", "vines": "#c79a00", "booms": "#8e44ad", "loops": "#1f77b4",
           "mixed": "#333333"}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("rows")
    ap.add_argument("svg")
    ap.add_argument("--levels", type=int, default=200, help="levels drawn (the first N)")
    args = ap.parse_args()
    rows = json.load(open(args.rows, encoding="utf-8"))
    shown = rows[: args.levels]
    w, h, left, right, top, bottom = 1200, 420, 60, 20, 40, 50
    first, last = shown[0]["level"], shown[-1]["level"]
    top_grade = max(10.0, max(r["grade"] for r in shown) + 0.5,
                    max(r["target"] for r in shown) + BAND + 0.5)

    def x(level):
        return left + (level - first) / max(1, last - first) * (w - left - right)

    def y(grade):
        return top + (1 - grade / top_grade) * (h - top - bottom)

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
           f'viewBox="0 0 {w} {h}" font-family="sans-serif" font-size="12">',
           f'<rect width="{w}" height="{h}" fill="#ffffff"/>']
    for g in range(0, int(top_grade) + 1):
        out.append(f'<line x1="{left}" y1="{y(g):.1f}" x2="{w - right}" y2="{y(g):.1f}" '
                   f'stroke="#e6e6e6"/>')
        out.append(f'<text x="{left - 8}" y="{y(g) + 4:.1f}" text-anchor="end">{g}</text>')
    # The band: one polygon, upper edge forwards and lower edge back.
    upper = [f"{x(r['level']):.1f},{y(r['target'] + BAND):.1f}" for r in shown]
    lower = [f"{x(r['level']):.1f},{y(max(0, r['target'] - BAND)):.1f}" for r in reversed(shown)]
    out.append(f'<polygon points="{" ".join(upper + lower)}" fill="#cfe3f7" stroke="none"/>')
    line = " ".join(f"{x(r['level']):.1f},{y(r['target']):.1f}" for r in shown)
    out.append(f'<polyline points="{line}" fill="none" stroke="#7fb0e0" stroke-width="1"/>')
    for r in shown:
        c = COLOURS.get(r["tier"], "#000000")
        out.append(f'<circle cx="{x(r["level"]):.1f}" cy="{y(r["grade"]):.1f}" r="3" '
                   f'fill="{c}"/>')
    for lv in range(first, last + 1, 25 if last - first > 100 else 5):
        out.append(f'<text x="{x(lv):.1f}" y="{h - bottom + 18}" text-anchor="middle">{lv}</text>')
    inside = sum(abs(r["grade"] - r["target"]) <= BAND for r in rows)
    out.append(f'<text x="{left}" y="24" font-size="15">Endless levels {first}-{last}: grade '
               f'(dots) against the target band (blue); {inside} of {len(rows)} levels in the '
               f'band over the whole run</text>')
    lx = w - right - 5 * 80
    for i, (tier, c) in enumerate(COLOURS.items()):
        out.append(f'<circle cx="{lx + i * 80}" cy="{h - 12}" r="4" fill="{c}"/>')
        out.append(f'<text x="{lx + i * 80 + 8}" y="{h - 8}">{tier}</text>')
    out.append(f'<text x="{left}" y="{h - 8}">level</text>')
    out.append("</svg>")
    open(args.svg, "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

/*
 * Groups a page's texts into lines: nonempty plain texts and rich texts whose slice starts at
 * their top are sorted by top, then left. Items whose tops lie within half a pixel of a line's top
 * join that line, and the line's bottom grows to the lowest of them. plainTextOf strips a rich
 * text's markup.
 */
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "print/report_private.h"

namespace zelvik::report {

QString plainTextOf(const PageItem& item) {
  if (item.kind != PageItem::Kind::RichText) return item.text;
  QTextDocument document;
  document.setHtml(item.text);
  return document.toPlainText();
}

std::vector<Line> linesOf(const Page& page) {
  std::vector<const PageItem*> items;
  for (const PageItem& item : page.items) {
    const bool text = item.kind == PageItem::Kind::Text && !item.text.isEmpty();
    const bool rich = item.kind == PageItem::Kind::RichText && item.textTop == 0;
    if (text || rich) items.push_back(&item);
  }
  // Items of one band row share their top to the pixel; half a pixel absorbs rounding.
  std::stable_sort(items.begin(), items.end(), [](const PageItem* a, const PageItem* b) {
    // Tops are compared in half pixels: 10.2 and 10.4 both become 21, so left edges decide their
    // order.
    const double at = std::round(a->rect.top() * 2);
    const double bt = std::round(b->rect.top() * 2);
    return at != bt ? at < bt : a->rect.left() < b->rect.left();
  });
  std::vector<Line> lines;
  for (const PageItem* item : items) {
    // Each item is measured against the first top of its line, not the previous item's, so small
    // differences cannot chain one line into the next.
    if (lines.empty() || std::abs(lines.back().top - item->rect.top()) > 0.5)
      lines.push_back(Line{item->rect.top(), item->rect.bottom(), {}});
    lines.back().bottom = std::max(lines.back().bottom, item->rect.bottom());
    lines.back().items.push_back(item);
  }
  return lines;
}

}  // namespace zelvik::report

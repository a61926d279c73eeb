// SPDX-License-Identifier: MIT
#include "PendingFills.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <PixelBlend.h>
#include <PixelRuns.h>
#include <RowStripes.h>

namespace kit {

namespace {

constexpr size_t kMostFills = 4096;
constexpr size_t kMostFillsWrittenEachRow = 64;
// Beyond this many fills across the same rows, looking for those hidden costs more than it saves.
constexpr size_t kMostFillsCompared = 64;
// Smaller fills cost less to write than to look for what covers them.
constexpr int64 kLargeFillPixels = 65536;
// Smaller writes are over before the helpers would have woken.
constexpr int64 kLeastStripedBytes = 256 * 1024;

PixelRect Union(const PixelRect& a, const PixelRect& b)
{
	if (a.IsEmpty())
		return b;
	return PixelRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
		std::max(a.bottom, b.bottom)};
}

int64 PixelCount(const PixelRect& area)
{
	return int64(area.Width()) * area.Height();
}

bool SpansWholeRows(const Surface& surface, const PixelRect& area)
{
	return area.left == 0 && area.right == surface.width - 1;
}

void FillSpan(uint32* row, const PixelRect& area, uint32 value, bool stream)
{
	if (area.left == area.right)
		row[area.left] = value;
	else if (stream)
		StreamPixelRun(row + area.left, size_t(area.Width()), value);
	else
		FillPixelRun(row + area.left, size_t(area.Width()), value);
}

}  // namespace

bool PendingFills::IsFull() const
{
	return fFills.size() >= kMostFills;
}

void PendingFills::Add(const PixelRect& area, uint32 value)
{
	DropCoveredBy(area);
	Push(area, value);
}

// A bitmap may be partly clear, a shape or a text leaves pixels between its own: none of them
// hides anything made before it.
void PendingFills::AddBlend(const PixelRect& area, const uint32* const* rows, int32 column)
{
	Fill& fill = Push(area, 0);
	fill.rows = rows;
	fill.column = column;
}

void PendingFills::AddSpans(const PixelRect& area, std::shared_ptr<const SpanList> spans,
	uint32 value)
{
	Push(area, value).spans = std::move(spans);
}

void PendingFills::AddText(const PixelRect& area, std::shared_ptr<const TextCoverage> text,
	uint32 color)
{
	Push(area, color).text = std::move(text);
}

PendingFills::Fill& PendingFills::Push(const PixelRect& area, uint32 value)
{
	if (PixelCount(area) >= kLargeFillPixels)
		fLarge.push_back(fFills.size());
	fBounds = Union(fBounds, area);
	Fill& fill = fFills.emplace_back();
	fill.area = area;
	fill.value = value;
	return fill;
}

void PendingFills::DropCoveredBy(const PixelRect& area)
{
	for (size_t index : fLarge) {
		Fill& fill = fFills[index];
		if (!fill.hidden && area.Contains(fill.area))
			fill.hidden = true;
	}
}

// A fill hidden by a later one lies inside it, so looking at every fill finds the covering one.
bool PendingFills::Covers(const PixelRect& bounds) const
{
	return std::any_of(fFills.begin(), fFills.end(),
		[&](const Fill& fill) { return fill.Solid() && fill.area.Contains(bounds); });
}

bool PendingFills::HasBitmaps() const
{
	return std::any_of(
		fFills.begin(), fFills.end(), [](const Fill& fill) { return fill.rows != nullptr; });
}

bool PendingFills::SameAs(const PendingFills& other) const
{
	return fFills == other.fFills;
}

void PendingFills::CopyFrom(const PendingFills& other)
{
	fFills = other.fFills;
	fLarge = other.fLarge;
	fBounds = other.fBounds;
}

// A bitmap's rows and column move with its area's top and left.
void PendingFills::ClipTo(const PixelRect& clip)
{
	size_t kept = 0;
	fBounds = PixelRect{};
	for (size_t index = 0; index < fFills.size(); index++) {
		Fill& fill = fFills[index];
		const PixelRect area = fill.area.Intersect(clip);
		if (area.IsEmpty())
			continue;
		if (fill.rows != nullptr) {
			fill.rows += area.top - fill.area.top;
			fill.column += area.left - fill.area.left;
		}
		fill.area = area;
		fBounds = Union(fBounds, area);
		if (kept != index)
			fFills[kept] = std::move(fill);
		kept++;
	}
	fFills.resize(kept);
	// Only looked through as fills are made.
	fLarge.clear();
}

void PendingFills::Forget()
{
	fFills.clear();
	fLarge.clear();
	fBounds = PixelRect{};
}

void PendingFills::WriteInto(Surface& surface)
{
	if (IsEmpty())
		return;
	const int64 bytes = PixelCount(fBounds) * 4;
	Write write{this, &surface, WorthStreaming(bytes)};
	CollectEdges();
	RowStripes& stripes = RowStripes::Shared();
	fStripes.resize(stripes.MostStripes());
	// Made room for here: a helper that allocated would take a heap of its own.
	for (Stripe& stripe : fStripes) {
		stripe.crossing.reserve(fFills.size());
		stripe.shown.reserve(fFills.size());
		stripe.starting.reserve(fFills.size());
		stripe.ending.reserve(fFills.size());
		stripe.merged.reserve(fFills.size());
		stripe.covered.reserve(fFills.size());
		stripe.row.resize(size_t(surface.width));
		stripe.shapes.reserve(fFills.size());
	}
	// A surface takes its own memory when first used: taken here, the stripes only read where.
	surface.pixels.data();
	if (bytes >= kLeastStripedBytes)
		stripes.Run(fBounds.top, fBounds.bottom, &PendingFills::WriteStripe, &write);
	else
		WriteStripe(&write, fBounds.top, fBounds.bottom, 0);
	Forget();
}

void PendingFills::WriteStripe(void* write, int32 top, int32 bottom, size_t index)
{
	const Write& shared = *static_cast<const Write*>(write);
	PendingFills& fills = *shared.fills;
	fills.WriteStripe(*shared.surface, fills.fStripes[index], top, bottom, shared.stream);
}

// The edges are walked from the first, the crossing fills kept up to date on the way, and the
// runs of rows between them written where they meet the stripe.
void PendingFills::WriteStripe(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
	bool stream) const
{
	size_t index = StartCrossing(stripe, top);
	if (!stripe.crossing.empty()) {
		const int32 to = index == fEdges.size() ? bottom : std::min(fEdges[index].row - 1, bottom);
		WriteRows(surface, stripe, top, to, stream);
	}
	while (index < fEdges.size()) {
		const int32 first = fEdges[index].row;
		if (first > bottom)
			break;
		size_t end = index;
		while (end < fEdges.size() && fEdges[end].row == first)
			end++;
		UpdateCrossing(stripe, index, end);
		index = end;
		if (index == fEdges.size() || stripe.crossing.empty())
			continue;
		const int32 from = std::max(first, top);
		const int32 to = std::min(fEdges[index].row - 1, bottom);
		if (from <= to)
			WriteRows(surface, stripe, from, to, stream);
	}
	if (stream)
		FinishStreaming();
}

// The fills crossing a stripe's top row, in the order made, found without walking the edges
// above it, which every stripe but the first would walk again; gives the first edge below.
size_t PendingFills::StartCrossing(Stripe& stripe, int32 top) const
{
	std::vector<uint32>& crossing = stripe.crossing;
	crossing.clear();
	for (size_t index = 0; index < fFills.size(); index++) {
		const Fill& fill = fFills[index];
		if (!fill.hidden && fill.area.top <= top && fill.area.bottom >= top)
			crossing.push_back(uint32(index));
	}
	// Once counted out, a row's entry holds where the next row's edges begin.
	return fEdgesFrom[size_t(top - fBounds.top)];
}

// Counted out by row rather than sorted: the fills are walked in the order made, so each row's
// edges come out in that order, as a sort by row and then fill would leave them, in time that
// grows with the fills and rows alone (the 1600 edges of a grating of 800 lines took 0.08 ms
// to sort).
void PendingFills::CollectEdges()
{
	// The edges fall on the rows from the bounds' top to one past their bottom.
	const int32 first = fBounds.top;
	fEdgesFrom.assign(size_t(fBounds.bottom - first + 3), 0);
	size_t count = 0;
	for (const Fill& fill : fFills) {
		if (fill.hidden)
			continue;
		fEdgesFrom[size_t(fill.area.top - first) + 1]++;
		fEdgesFrom[size_t(fill.area.bottom + 1 - first) + 1]++;
		count += 2;
	}
	for (size_t row = 1; row < fEdgesFrom.size(); row++)
		fEdgesFrom[row] += fEdgesFrom[row - 1];
	fEdges.resize(count);
	for (size_t index = 0; index < fFills.size(); index++) {
		const Fill& fill = fFills[index];
		if (fill.hidden)
			continue;
		fEdges[fEdgesFrom[size_t(fill.area.top - first)]++] =
			Edge{fill.area.top, uint32(index), true};
		fEdges[fEdgesFrom[size_t(fill.area.bottom + 1 - first)]++] =
			Edge{fill.area.bottom + 1, uint32(index), false};
	}
}

// The edges from first to end share a row; the fills that stop there leave the crossing ones
// and those that start join them, all at once, so that a thousand lines ending on one row cost
// one pass over the list, not a thousand.
void PendingFills::UpdateCrossing(Stripe& stripe, size_t first, size_t end) const
{
	stripe.starting.clear();
	stripe.ending.clear();
	for (size_t index = first; index < end; index++)
		(fEdges[index].starts ? stripe.starting : stripe.ending).push_back(fEdges[index].fill);
	std::vector<uint32>& crossing = stripe.crossing;
	if (!stripe.ending.empty()) {
		const std::vector<uint32>& ending = stripe.ending;
		crossing.erase(std::remove_if(crossing.begin(), crossing.end(),
			[&](uint32 fill) { return std::binary_search(ending.begin(), ending.end(), fill); }),
			crossing.end());
	}
	// Merged aside: an in-place merge would take a buffer from the heap for every row.
	std::vector<uint32>& merged = stripe.merged;
	merged.clear();
	std::merge(crossing.begin(), crossing.end(), stripe.starting.begin(), stripe.starting.end(),
		std::back_inserter(merged));
	crossing.swap(merged);
}

// Rows crossed by solid fills and then by shapes alone, as a grid page's circles over its lines:
// the fills' rows are written as they are, and the shapes' few pixels over them.
void PendingFills::WriteRows(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
	bool stream) const
{
	CollectShown(stripe);
	std::vector<uint32>& shown = stripe.shown;
	const auto firstNotSolid = std::find_if(shown.begin(), shown.end(),
		[this](uint32 index) { return !fFills[index].Solid(); });
	if (firstNotSolid == shown.end()) {
		WriteSolidRows(surface, stripe, top, bottom, stream);
		return;
	}
	const bool shapesOnTop = firstNotSolid != shown.begin()
		&& std::all_of(firstNotSolid, shown.end(),
			[this](uint32 index) { return fFills[index].spans != nullptr; });
	if (!shapesOnTop) {
		WriteEachRow(surface, stripe, top, bottom, stream);
		return;
	}
	stripe.shapes.assign(firstNotSolid, shown.end());
	shown.erase(firstNotSolid, shown.end());
	WriteSolidRows(surface, stripe, top, bottom, stream);
	// Over what went past the cache only once it is there.
	if (stream)
		FinishStreaming();
	for (uint32 index : stripe.shapes) {
		for (int32 y = top; y <= bottom; y++)
			fFills[index].WriteRow(surface.Row(y), y);
	}
}

// The rows from top to bottom are crossed by the same solid fills, so they end alike: the first
// is worked out and copied to the others where the fills cover them.
void PendingFills::WriteSolidRows(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
	bool stream) const
{
	const std::vector<uint32>& shown = stripe.shown;
	if (shown.size() == 1) {
		const Fill& fill = fFills[shown.front()];
		if (SpansWholeRows(surface, fill.area)) {
			// Rows that follow each other in memory: one run.
			const PixelRect run{0, 0, int32(int64(surface.width) * (bottom - top + 1)) - 1, 0};
			FillSpan(surface.Row(top), run, fill.value, stream);
			return;
		}
		for (int32 y = top; y <= bottom; y++)
			FillSpan(surface.Row(y), fill.area, fill.value, stream);
		return;
	}
	if (!stream && WorthWritingEachRow(stripe)) {
		WriteEachRow(surface, stripe, top, bottom, false);
		return;
	}
	uint32* first = surface.Row(top);
	for (uint32 index : shown)
		FillSpan(first, fFills[index].area, fFills[index].value, false);
	if (top == bottom)
		return;
	CollectCovered(stripe);
	for (const PixelRect& span : stripe.covered)
		RepeatSpan(surface, first, span, top + 1, bottom, stream);
}

// Row by row, through the cache: each row stays there while what crosses it lands on it. A row
// whose first fill covers it whole owes nothing to what was there: when it is to be written past
// the cache, it is put together aside and streamed out.
void PendingFills::WriteEachRow(Surface& surface, Stripe& stripe, int32 top, int32 bottom,
	bool stream) const
{
	const std::vector<uint32>& shown = stripe.shown;
	const Fill& first = fFills[shown.front()];
	const bool aside = stream && first.Solid() && SpansWholeRows(surface, first.area);
	for (int32 y = top; y <= bottom; y++) {
		uint32* row = aside ? stripe.row.data() : surface.Row(y);
		for (uint32 index : shown)
			fFills[index].WriteRow(row, y);
		if (aside)
			StreamPixelCopy(surface.Row(y), row, size_t(surface.width));
	}
}

void PendingFills::Fill::WriteRow(uint32* row, int32 y) const
{
	if (rows != nullptr) {
		BlendPixelRun(row + area.left, rows[y - area.top] + column, size_t(area.Width()));
	} else if (spans) {
		auto span = std::lower_bound(spans->begin(), spans->end(), y,
			[](const PixelSpan& span, int32 row) { return span.y < row; });
		// The area may cut the shape.
		for (; span != spans->end() && span->y == y; ++span) {
			const int32 left = std::max(span->left, area.left);
			const int32 right = std::min(span->right, area.right);
			if (left <= right)
				FillSpan(row, PixelRect{left, y, right, y}, value, false);
		}
	} else if (text) {
		text->LayRow(row, y, area.left, area.right, value);
	} else {
		FillSpan(row, area, value, false);
	}
}

// A row whose pixels repeat every one or two, as a grating of one-pixel lines does, is written
// as a fill of that pair; any other is copied.
void PendingFills::RepeatSpan(Surface& surface, const uint32* first, const PixelRect& span,
	int32 top, int32 bottom, bool stream)
{
	const size_t width = size_t(span.Width());
	const uint32* source = first + span.left;
	bool pairs = width >= 2;
	for (size_t x = 2; x < width && pairs; x++)
		pairs = source[x] == source[x - 2];
	// Whole rows of an even width keep the pair's order from one row into the next.
	if (pairs && SpansWholeRows(surface, span) && width % 2 == 0) {
		const size_t count = width * size_t(bottom - top + 1);
		if (stream)
			StreamPixelPairs(surface.Row(top), count, source[0], source[1]);
		else
			FillPixelPairs(surface.Row(top), count, source[0], source[1]);
		return;
	}
	for (int32 y = top; y <= bottom; y++) {
		uint32* row = surface.Row(y) + span.left;
		if (pairs && stream)
			StreamPixelPairs(row, width, source[0], source[1]);
		else if (pairs)
			FillPixelPairs(row, width, source[0], source[1]);
		else if (stream)
			StreamPixelCopy(row, source, width);
		else
			CopyPixelRun(row, source, width);
	}
}

// Every fill crossing these rows crosses all of them, so one whose columns a later solid fill
// covers shows nowhere in them: a line across a clear leaves nothing of the clear on its row.
void PendingFills::CollectShown(Stripe& stripe) const
{
	const std::vector<uint32>& crossing = stripe.crossing;
	stripe.shown.clear();
	if (crossing.size() > kMostFillsCompared) {
		stripe.shown = crossing;
		return;
	}
	for (size_t index = 0; index < crossing.size(); index++) {
		const PixelRect& area = fFills[crossing[index]].area;
		bool hidden = false;
		for (size_t later = index + 1; later < crossing.size() && !hidden; later++) {
			const Fill& over = fFills[crossing[later]];
			hidden = over.Solid() && over.area.left <= area.left
				&& over.area.right >= area.right;
		}
		if (!hidden)
			stripe.shown.push_back(crossing[index]);
	}
}

// A few fills that hardly overlap, such as a clear and a grid's lines across it, are cheaper
// to write row by row, each row staying in the cache while its lines land on it, than to copy.
bool PendingFills::WorthWritingEachRow(const Stripe& stripe) const
{
	const std::vector<uint32>& shown = stripe.shown;
	if (shown.size() > kMostFillsWrittenEachRow)
		return false;
	int64 written = 0;
	int32 left = fFills[shown.front()].area.left, right = fFills[shown.front()].area.right;
	for (uint32 index : shown) {
		const PixelRect& area = fFills[index].area;
		written += area.Width();
		left = std::min(left, area.left);
		right = std::max(right, area.right);
	}
	return written * 4 <= int64(right - left + 1) * 5;
}

void PendingFills::CollectCovered(Stripe& stripe) const
{
	std::vector<PixelRect>& covered = stripe.covered;
	covered.clear();
	for (uint32 index : stripe.shown)
		covered.push_back(fFills[index].area);
	// Where one of them spans all the others, as a clear under a grating's lines, it is the
	// whole answer; no stripe need sort the lines to find that.
	int32 left = covered.front().left, right = covered.front().right;
	for (const PixelRect& area : covered) {
		left = std::min(left, area.left);
		right = std::max(right, area.right);
	}
	const auto spanningAll = std::find_if(covered.begin(), covered.end(),
		[&](const PixelRect& area) { return area.left == left && area.right == right; });
	if (spanningAll != covered.end()) {
		covered.front() = *spanningAll;
		covered.resize(1);
		return;
	}
	std::sort(covered.begin(), covered.end(),
		[](const PixelRect& a, const PixelRect& b) { return a.left < b.left; });
	size_t merged = 0;
	for (size_t index = 1; index < covered.size(); index++) {
		if (covered[index].left <= covered[merged].right + 1)
			covered[merged].right = std::max(covered[merged].right, covered[index].right);
		else
			covered[++merged] = covered[index];
	}
	covered.resize(merged + 1);
}

}  // namespace kit

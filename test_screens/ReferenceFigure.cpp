// SPDX-License-Identifier: MIT
#include "ReferenceFigure.h"

namespace {

// One family of grid lines: the cursor starts one step in and moves on while the exact double
// sum stays strictly below the far edge, comparing the sum and not the rounded cursor: the drift
// of the rounded sums decides whether a last line lands on the far edge.
template <typename StrokeAt>
void StrokeGridLines(double step, float farEdge, float& cursor, float& stepMember,
	StrokeAt strokeAt)
{
	stepMember = float(step);
	cursor = float(step);
	if (!(step < farEdge))
		return;
	double sum;
	do {
		strokeAt(cursor);
		sum = double(cursor) + double(stepMember);
		cursor = float(sum);
	} while (sum < farEdge);
}

}  // namespace

void DrawReferenceGrid(BView* view, const BRect& frame, int32 columns, int32 rows,
	GridCursors cursors)
{
	view->StrokeRect(frame, B_SOLID_HIGH);
	StrokeGridLines(double(frame.right) * (1.0 / columns), frame.right, cursors.x, cursors.stepX,
		[&](float x) {
			view->StrokeLine(BPoint(x, frame.top), BPoint(x, frame.bottom), B_SOLID_HIGH);
		});
	StrokeGridLines(double(frame.bottom) / rows, frame.bottom, cursors.y, cursors.stepY,
		[&](float y) {
			view->StrokeLine(BPoint(frame.left, y), BPoint(frame.right, y), B_SOLID_HIGH);
		});
}

void DrawCircleSet(BView* view, const BScreen& screen, const BRect& frame)
{
	const double u = double(frame.right) * 0.0625;
	const double v = double(frame.bottom) / 12;
	const double dx = u * 2;
	const double dy = v * 2;

	BRect f = screen.Frame();
	const double h = (double(f.right) - double(f.bottom)) * 0.5;
	view->StrokeEllipse(BRect(float(f.left + h), f.top, float(f.right - h), f.bottom), B_SOLID_HIGH);

	f = screen.Frame();
	view->StrokeEllipse(BRect(f.left, f.top, float(f.left + dx), float(f.top + dy)), B_SOLID_HIGH);

	f = screen.Frame();
	view->StrokeEllipse(BRect(float(f.right - dx), f.top, f.right, float(f.top + dy)), B_SOLID_HIGH);

	f = screen.Frame();
	view->StrokeEllipse(BRect(f.left, float(f.bottom - dy), float(f.left + dx), f.bottom),
		B_SOLID_HIGH);

	f = screen.Frame();
	view->StrokeEllipse(BRect(float(f.right - dx), float(f.bottom - dy), f.right, f.bottom),
		B_SOLID_HIGH);
}

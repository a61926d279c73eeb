#include "ReferenceFigure.h"

void DrawReferenceGrid(BView* view, const BRect& frame, int32 columns, int32 rows,
	GridCursors cursors)
{
	view->StrokeRect(frame, B_SOLID_HIGH);

	// The loops compare the exact double sum with the edge, not the rounded cursor: the
	// drift of the rounded sums decides whether a last line lands on the bottom edge.
	const double columnWidth = double(frame.right) * (1.0 / columns);
	cursors.stepX = float(columnWidth);
	cursors.x = float(columnWidth);
	if (columnWidth < frame.right) {
		double sum;
		do {
			view->StrokeLine(BPoint(cursors.x, frame.top), BPoint(cursors.x, frame.bottom),
				B_SOLID_HIGH);
			sum = double(cursors.x) + double(cursors.stepX);
			cursors.x = float(sum);
		} while (sum < frame.right);
	}

	const double rowHeight = double(frame.bottom) / rows;
	cursors.stepY = float(rowHeight);
	cursors.y = float(rowHeight);
	if (rowHeight < frame.bottom) {
		double sum;
		do {
			view->StrokeLine(BPoint(frame.left, cursors.y), BPoint(frame.right, cursors.y),
				B_SOLID_HIGH);
			sum = double(cursors.y) + double(cursors.stepY);
			cursors.y = float(sum);
		} while (sum < frame.bottom);
	}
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

#pragma once

class QWidget;

namespace fx {
struct ResultPage;
}

namespace fx::ui {

// Lays a result page's figures out on `page` (a widget with a grid layout): the "Book" column
// on the left, the "Tax" column on the right, each value in a labelled box named after it.
void FillResultPage(QWidget *page, const ResultPage &figures);

} // namespace fx::ui

#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

// The bar across the top of a customer sub-page and the line under it, added to the page's
// column; answers the bar's row, where the page puts its buttons and title.
QHBoxLayout *addPageTopBar(QWidget *page, QVBoxLayout *column);

#pragma once

class QTableView;

// Configures a parameter table view the way both tables show: grid, whole rows, one selection.
void setUpParamTableView(QTableView *view);

#pragma once

// Whether a lookup dialog offers its search panel (pgWordSearch) or shows the list only.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

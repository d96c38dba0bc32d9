// The settings and audit screens' texts. Rows: [ja, zh, en, ko, vi].

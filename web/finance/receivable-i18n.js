// The receivables screen's texts. Rows: [ja, zh, en, ko, vi].

i18nRows([
]);

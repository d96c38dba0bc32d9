// Names that the page has without our scripts declaring them: the inlined classic
// libraries (web/page-order.txt, "lib" entries) and the host's injected flags.
declare var html2canvas: any;
declare var qrcode: any;
declare var XLSX: any;
// Also left on the page by the spreadsheet library: never declare these again.
declare var cptable: any;
declare var make_xlsx_lib: any;
declare var DO_NOT_EXPORT_CODEPAGE: any;
interface Window {
  /** Set by the host before the first </head>: the page is served. */
  __OB_SERVER?: number;
  /** Set by the host when an access token is configured. */
  __OB_TOKEN?: string;
}

// Old quotations and invoices as other programs write them, for the legacy import:
// PDFs printed by LibreOffice Calc from table documents (one page; two pages with the
// header repeated; a 値引 line; a scan without text; 51 pages), a workbook written by
// openpyxl (.xlsx: merged head cells, date cells, rates 0.1/0.08, an amount without
// unit price, a second sheet), one by xlwt (.xls) and a CP932 CSV made by iconv.
// Made once into a cache folder named by this file's contents: one soffice run.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const yen = (n) => (n < 0 ? '▲' : '') + Math.abs(n).toLocaleString('en-US');

/** Lines as printed: name, qty, unit, unit price, rate (%); amount = qty × price. */
export const PAPERS = {
  'quote-one.pdf': {
    head: [['御見積書'], ['株式会社ミナト商事 御中'], ['', '', '', '', '見積番号', 'Q-202601-007'], ['', '', '', '', '見積日', '2026年1月15日'], ['件名：店舗LEDビジョン設置']],
    kind: 'quote', customer: '株式会社ミナト商事', no: 'Q-202601-007', date: '2026-01-15', subject: '店舗LEDビジョン設置',
    lines: [['LEDパネル P3.9', 12, '枚', 48000, 10], ['コントローラー', 1, '台', 85000, 10], ['設置工事', 1, '式', 120000, 10],
      ['お茶（差し入れ）', 2, '箱', 1500, 8], ['電源工事', 1, '式', 30000, 10]],
  },
  'invoice-pages.pdf': {
    head: [['御請求書'], ['アオバ建設有限会社 御中'], ['', '', '', '', '請求番号', 'B-202503-012'], ['', '', '', '', '請求日', '2025/03/31'], ['件名：カラオケ店改装']],
    kind: 'invoice', customer: 'アオバ建設有限会社', no: 'B-202503-012', date: '2025-03-31', subject: 'カラオケ店改装',
    lines: Array.from({ length: 70 }, (_, i) => [`スピーカー部材 ${String(i + 1).padStart(2, '0')}`, (i % 4) + 1, '個', 1000 + i * 10, 10]),
  },
  'quote-discount.pdf': {
    head: [['御見積書'], ['ソラ食堂 様'], ['', '', '', '', '見積日', '2025年11月2日']],
    kind: 'quote', customer: 'ソラ食堂', no: '', date: '2025-11-02', subject: '',
    lines: [['オーダー用タブレット', 4, '台', 45000, 10], ['値引', 1, '式', -20000, 10], ['設定費', 1, '式', 30000, 10]],
  },
};

/** The workbooks' documents as their sheets print them. */
export const BOOKS = {
  'old-quote.xlsx': [
    { sheet: 'Sheet1', customer: '株式会社ミナト商事', no: 'Q-202412-031', date: '2024-12-20', kind: 'quote', subject: '会議室音響',
      lines: [['天井スピーカー', 'SP-20', 4, '台', 18000, 0.1], ['アンプ', '', 1, '台', null, 0.1, 65000], ['飲料', '', 24, '本', 150, 0.08]] },
    { sheet: '追加工事', customer: '株式会社ミナト商事', no: '', date: '', kind: 'quote', subject: '',
      lines: [['配線工事', '', 1, '式', 45000, '']] },
  ],
  'old-invoice.xls': [
    { sheet: 'Sheet1', customer: 'ソラ食堂', no: 'B-202410-004', date: '2024-10-31', kind: 'invoice', subject: '',
      lines: [['監視カメラ', 'ドーム型', 3, '台', 25000, 0.1], ['取付工事', '', 1, '式', 40000, 0.1]] },
  ],
  'legacy.csv': [
    { sheet: 'Sheet1', customer: '株式会社ヒカリ照明', no: 'Q-202309-002', date: '2023-09-01', kind: 'quote', subject: '',
      lines: [['スポットライト', '', 6, '台', 9800, 10], ['古い税率の品', '', 1, '式', 1000, 5]] },
  ],
};

const W = [1.0, 6.8, 1.5, 1.4, 2.6, 2.9, 1.6]; // No., 品名, 数量, 単位, 単価, 金額, 税率 (cm)
const HEADER = ['No.', '品名', '数量', '単位', '単価', '金額', '税率'];

const xml = (s) => String(s).replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
const cell = (v, right) => (v === '' || v == null ? '<table:table-cell/>'
  : `<table:table-cell office:value-type="string"${right ? ' table:style-name="ceR"' : ''}><text:p>${xml(v)}</text:p></table:table-cell>`);
const rowXml = (cells, style = 'ro1') => `<table:table-row table:style-name="${style}">${cells.map((v, i) => cell(v, i >= 2 && i !== 3)).join('')}</table:table-row>`;

/** A Calc document of the paper: head rows, the header (repeated on each page), lines, totals. */
function fods({ head = [], lines = [], pages = 0, image = '' }) {
  const body = [];
  if (image) {
    body.push(`<table:table-row table:style-name="ro1"><table:table-cell><draw:frame draw:z-index="0" svg:width="15cm" svg:height="20cm" svg:x="1cm" svg:y="1cm"><draw:image><office:binary-data>${image}</office:binary-data></draw:image></draw:frame></table:table-cell></table:table-row>`);
  }
  for (const h of head) body.push(rowXml(h.length === 1 ? ['', h[0]] : h));
  if (lines.length) {
    body.push(`<table:table-header-rows>${rowXml(HEADER)}</table:table-header-rows>`);
    let sub = 0;
    const tax = { 10: 0, 8: 0 };
    lines.forEach(([name, qty, unit, price, rate], i) => {
      const amount = qty * price;
      sub += amount;
      tax[rate] += amount;
      body.push(rowXml([String(i + 1), name, String(qty), unit, yen(price), yen(amount), rate + '%']));
    });
    const t = Math.floor(tax[10] / 10) + Math.floor((tax[8] * 8) / 100);
    body.push(rowXml(['', '', '', '', '小計', yen(sub)]), rowXml(['', '', '', '', '消費税', yen(t)]), rowXml(['', '', '', '', '合計', yen(sub + t)]));
  }
  for (let p = 1; p <= pages; p++) body.push(rowXml(['', `ページ ${p}`], p > 1 ? 'roBreak' : 'ro1'));
  return `<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:svg="urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:page-layout style:name="pm1"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm"/><style:header-style/><style:footer-style/></style:page-layout>
${W.map((w, i) => `<style:style style:name="co${i}" style:family="table-column"><style:table-column-properties style:column-width="${w}cm"/></style:style>`).join('\n')}
<style:style style:name="ta1" style:family="table" style:master-page-name="mp1"><style:table-properties table:display="true"/></style:style>
<style:style style:name="ro1" style:family="table-row"><style:table-row-properties style:row-height="0.6cm" style:use-optimal-row-height="false"/></style:style>
<style:style style:name="roBreak" style:family="table-row"><style:table-row-properties style:row-height="0.6cm" style:use-optimal-row-height="false" fo:break-before="page"/></style:style>
<style:style style:name="ceR" style:family="table-cell"><style:paragraph-properties fo:text-align="end"/></style:style>
</office:automatic-styles>
<office:master-styles><style:master-page style:name="mp1" style:page-layout-name="pm1"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page></office:master-styles>
<office:body><office:spreadsheet><table:table table:name="Sheet1" table:style-name="ta1">
${W.map((_, i) => `<table:table-column table:style-name="co${i}"/>`).join('')}
${body.join('\n')}
</table:table></office:spreadsheet></office:body></office:document>
`;
}

const OPENPYXL = `
import json, sys, datetime
from openpyxl import Workbook
spec = json.load(sys.stdin)
wb = Workbook()
ws = wb.active
ws.title = 'Sheet1'
d = spec[0]
ws['A1'] = '御見積書'
ws['A2'] = d['customer'] + '　御中'
ws.merge_cells('A2:C2')
ws['E2'] = '見積番号'; ws['F2'] = d['no']
ws['E3'] = '見積日'; ws['F3'] = datetime.date(2024, 12, 20); ws['F3'].number_format = 'yyyy/mm/dd'
ws['A3'] = '件名：' + d['subject']
ws['A4'] = '御見積金額'; ws['B4'] = 45000
def table(ws, top, lines):
    for c, h in enumerate(['品名', '仕様', '数量', '単位', '単価', '金額', '税率']):
        ws.cell(row=top, column=c + 1, value=h)
    r = top + 1
    for name, spec, qty, unit, price, rate, *amount in lines:
        ws.cell(row=r, column=1, value=name); ws.cell(row=r, column=2, value=spec or None)
        ws.cell(row=r, column=3, value=qty); ws.cell(row=r, column=4, value=unit)
        if price is not None: ws.cell(row=r, column=5, value=price)
        ws.cell(row=r, column=6, value=amount[0] if amount else qty * price)
        if rate != '':
            ws.cell(row=r, column=7, value=rate).number_format = '0%'
        r += 1
    ws.cell(row=r, column=1, value='小計')
table(ws, 6, d['lines'])
ws2 = wb.create_sheet('追加工事')
ws2['A1'] = spec[1]['customer'] + ' 御中'
table(ws2, 3, spec[1]['lines'])
wb.save(sys.argv[1])
`;

const XLWT = `
import json, sys, datetime, xlwt
d = json.load(sys.stdin)[0]
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Sheet1')
ws.write(0, 0, '御請求書')
ws.write(1, 0, d['customer'] + ' 様')
ws.write(1, 4, '請求番号'); ws.write(1, 5, d['no'])
ws.write(2, 4, '請求日'); ws.write(2, 5, datetime.date(2024, 10, 31), xlwt.easyxf(num_format_str='YYYY/MM/DD'))
ws.write(3, 0, 'ご請求金額'); ws.write(3, 1, 45000)
for c, h in enumerate(['品名', '仕様', '数量', '単位', '単価', '金額', '税率']):
    ws.write(5, c, h)
pct = xlwt.easyxf(num_format_str='0%')
for i, (name, spec, qty, unit, price, rate) in enumerate(d['lines']):
    r = 6 + i
    ws.write(r, 0, name); ws.write(r, 1, spec); ws.write(r, 2, qty); ws.write(r, 3, unit)
    ws.write(r, 4, price); ws.write(r, 5, qty * price); ws.write(r, 6, rate, pct)
wb.save(sys.argv[1])
`;

function csvText() {
  const d = BOOKS['legacy.csv'][0];
  const rows = [['御見積書'], [d.customer + ' 御中'], ['見積番号', d.no], ['見積日', '2023/09/01'], [],
    ['品名', '数量', '単位', '単価', '金額', '税率'],
    ...d.lines.map(([name, , qty, unit, price, rate]) => [name, qty, unit, `"${yen(price)}"`, `"${yen(qty * price)}"`, rate + '%']),
    ['合計', '', '', '', '']];
  return rows.map((r) => r.join(',')).join('\r\n') + '\r\n';
}

/** The fixtures folder: { dir, path(name) }. Made once per version of this file. */
export function importFixtures() {
  const self = readFileSync(fileURLToPath(import.meta.url));
  const dir = join(tmpdir(), 'orbela-import-fixtures-' + createHash('sha256').update(self).digest('hex').slice(0, 12));
  const path = (name) => join(dir, name);
  if (existsSync(join(dir, 'done'))) return { dir, path };
  const work = dir + '.tmp' + process.pid;
  rmSync(work, { recursive: true, force: true });
  mkdirSync(join(work, 'src'), { recursive: true });
  for (const [name, p] of Object.entries(PAPERS)) {
    writeFileSync(join(work, 'src', name.replace(/\.pdf$/, '.fods')), fods({ head: p.head, lines: p.lines }));
  }
  // A scanned page: a picture and no text at all.
  execFileSync('convert', ['-size', '400x560', 'xc:white', '-fill', 'gray30', '-draw', 'rectangle 40,40 360,70',
    '-draw', 'rectangle 40,120 300,132', join(work, 'scan.png')]);
  writeFileSync(join(work, 'src', 'scan.fods'), fods({ image: readFileSync(join(work, 'scan.png')).toString('base64') }));
  writeFileSync(join(work, 'src', 'long.fods'), fods({ pages: 51 }));
  execFileSync('soffice', [`-env:UserInstallation=file://${join(work, 'profile')}`, '--headless', '--convert-to', 'pdf',
    '--outdir', work, ...['quote-one', 'invoice-pages', 'quote-discount', 'scan', 'long'].map((n) => join(work, 'src', n + '.fods'))],
  { stdio: 'ignore', timeout: 180000 });
  const py = '/usr/bin/python3';
  execFileSync(py, ['-c', OPENPYXL, join(work, 'old-quote.xlsx')], { input: JSON.stringify(BOOKS['old-quote.xlsx']) });
  execFileSync(py, ['-c', XLWT, join(work, 'old-invoice.xls')], { input: JSON.stringify(BOOKS['old-invoice.xls']) });
  writeFileSync(join(work, 'legacy.csv'), execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: csvText() }));
  // A sheet longer than the import takes.
  execFileSync(py, ['-c', "import sys\nfrom openpyxl import Workbook\nwb = Workbook(); ws = wb.active\nws.append(['品名', '数量', '単価'])\n" +
    "for i in range(5001): ws.append(['部材', 1, 100])\nwb.save(sys.argv[1])", join(work, 'rows.xlsx')]);
  rmSync(join(work, 'profile'), { recursive: true, force: true });
  writeFileSync(join(work, 'done'), '');
  rmSync(dir, { recursive: true, force: true });
  renameSync(work, dir);
  return { dir, path };
}

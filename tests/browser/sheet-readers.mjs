// Independent readers of the CSV files the page writes: Python's csv module, and
// LibreOffice converting them to xlsx as a spreadsheet user would open them (with
// formulas evaluated), whose cells are then read with their types.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync } from 'node:fs';
import { basename, join } from 'node:path';
import { tempDir } from './harness.mjs';

const PY_CSV = `import csv, json, sys
out = []
for path in sys.argv[1:]:
    with open(path, newline="", encoding="utf-8-sig") as f:
        out.append(list(csv.reader(f)))
print(json.dumps(out))`;

/** The cells of UTF-8 CSV files as Python's csv module reads them. */
export function pythonCells(...files) {
  return JSON.parse(execFileSync('python3', ['-c', PY_CSV, ...files], { encoding: 'utf8' }));
}

// Cells of the first sheet of each xlsx: [{t: 'n'|'s'|..., v: text, f: formula or null}] per row.
const PY_XLSX = `import json, sys, zipfile
import xml.etree.ElementTree as ET
M = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
def read(path):
    z = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(M + "si"):
            shared.append("".join(t.text or "" for t in si.iter(M + "t")))
    rows = []
    for r in ET.fromstring(z.read("xl/worksheets/sheet1.xml")).iter(M + "row"):
        row, col = [], 0
        for c in r.findall(M + "c"):
            letters = "".join(ch for ch in c.get("r") if ch.isalpha())
            n = 0
            for ch in letters: n = n * 26 + ord(ch) - 64
            while col < n - 1:
                row.append({"t": "empty", "v": "", "f": None}); col += 1
            t = c.get("t", "n")
            v = c.find(M + "v"); f = c.find(M + "f")
            val = v.text if v is not None else ""
            if t == "s": val = shared[int(val)]
            elif t == "inlineStr": val = "".join(x.text or "" for x in c.iter(M + "t"))
            row.append({"t": t, "v": val, "f": f.text if f is not None else None}); col += 1
        rows.append(row)
    return rows
print(json.dumps([read(p) for p in sys.argv[1:]]))`;

// Comma, double quote, UTF-8, first line 1, default column types, Japanese, quoted
// fields not forced to text, no special-number detection, ..., formulas evaluated.
const CSV_IN = 'CSV:44,34,76,1,,1041,false,false,false,false,false,-1,true';

/**
 * Converts the CSV files to xlsx with one LibreOffice run and returns the typed cells
 * of each, in the order given.
 * @param {string[]} files
 */
export function libreOfficeCells(files) {
  const tmp = tempDir('orbela-lo-');
  try {
    // Plain ASCII names: the converted files are found by name.
    const inputs = files.map((file, i) => {
      const to = join(tmp.dir, `f${i}.csv`);
      copyFileSync(file, to);
      return to;
    });
    const out = join(tmp.dir, 'out');
    execFileSync('soffice', [
      `-env:UserInstallation=file://${join(tmp.dir, 'profile')}`, '--headless', '--norestore',
      `--infilter=${CSV_IN}`, '--convert-to', 'xlsx', '--outdir', out, ...inputs,
    ], { stdio: 'pipe', timeout: 240000, env: { ...process.env, HOME: tmp.dir } });
    const xlsx = inputs.map((p) => join(out, basename(p, '.csv') + '.xlsx'));
    for (const x of xlsx) if (!existsSync(x)) throw new Error(`LibreOffice wrote no ${basename(x)}`);
    return JSON.parse(execFileSync('python3', ['-c', PY_XLSX, ...xlsx], { encoding: 'utf8' }));
  } finally {
    tmp.remove();
  }
}


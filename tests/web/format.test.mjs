// Reading and writing numbers, amounts, HTML text and kanji amounts.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { loadPage } from './load.mjs';

const page = loadPage();
const f = (name) => page.run(name);

test('parseNum reads typed amounts', () => {
  const parseNum = f('parseNum');
  const cases = [
    ['', 0], [null, 0], [undefined, 0], ['abc', 0], ['—', 0], ['12a', 0],
    ['¥1,234円', 1234], ['１２３４', 1234], ['¥1,000', 1000], ['１，０００', 0],
    ['12.5', 12.5], ['-300', -300], ['+7', 7], ['1e3', 1000], ['.5', 0.5], ['5.', 5],
    [' 1 000 ', 1000], ['1\u3000000', 1000], ['－5', 0], ['0x10', 0], ['Infinity', 0],
    [42, 42], [-1.5, -1.5], [NaN, 0], [Infinity, 0], ['¥', 0], ['円', 0], ['1,2,3', 123],
  ];
  for (const [input, want] of cases) assert.equal(parseNum(input), want, `parseNum(${JSON.stringify(input)})`);
});

test('num and yen group digits and round half up', () => {
  const num = f('num');
  const yen = f('yen');
  const cases = [
    [1234567.5, '1,234,568'], [0, '0'], [999, '999'], [1000, '1,000'], [-1234, '-1,234'],
    ['¥1,234', '1,234'], ['abc', '0'], [null, '0'], [0.4, '0'], [-0.4, '0'], [100000000, '100,000,000'],
  ];
  for (const [input, want] of cases) assert.equal(num(input), want, `num(${JSON.stringify(input)})`);
  assert.equal(yen(140800), '¥140,800');
  assert.equal(yen(-5), '¥-5');
  assert.equal(yen(''), '¥0');
});

test('pad fills with zeros to a length', () => {
  const pad = f('pad');
  assert.equal(pad(4), '04');
  assert.equal(pad(12), '12');
  assert.equal(pad(7, 3), '007');
  assert.equal(pad(1000, 3), '1000');
  assert.equal(pad('ab', 4), '00ab');
});

test('esc makes text safe in HTML', () => {
  const esc = f('esc');
  assert.equal(esc(`<a href="x" title='y'>&</a>`), '&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;&lt;/a&gt;');
  assert.equal(esc(null), '');
  assert.equal(esc(undefined), '');
  assert.equal(esc(0), '0');
  assert.equal(esc('株式会社'), '株式会社');
});

test('kanjiNum: groups, places and the dropped leading one', () => {
  const kanjiNum = f('kanjiNum');
  const cases = [
    [0, '零'], [1, '一'], [11, '十一'], [111, '百一十一'], [1100, '千一百'], [10000, '一万'],
    [11000, '一万千'], [110000, '十一万'], [140800, '十四万八百'], [1000000, '百万'],
    [12345678, '千二百三十四万五千六百七十八'], [100000001, '一億一'], [-5, '五'], [10, '十'],
    [20, '二十'], [1001, '千一'], [1010, '千一十'], [100, '百'], [1111, '千一百一十一'],
    [1000000000000, '一兆'], [999999999999999, '九百九十九兆九千九百九十九億九千九百九十九万九千九百九十九'],
    ['¥140,800', '十四万八百'], [12.9, '十二'], ['abc', '零'], [210000, '二十一万'],
  ];
  for (const [input, want] of cases) assert.equal(kanjiNum(input), want, `kanjiNum(${input})`);
});

test('kanjiAmount frames the kanji numerals', () => {
  assert.equal(f('kanjiAmount')(140800), '金 十四万八百円也');
  assert.equal(f('kanjiAmount')(0), '金 零円也');
});

// Date forms of the Japanese texts in the other languages. They stand first in each
// language's rule list, so a date is never caught by a more general rule.

const ZH_WEEKDAY = Object.freeze({ 日: '周日', 月: '周一', 火: '周二', 水: '周三', 木: '周四', 金: '周五', 土: '周六' });
const JA_WEEKDAY_EN = Object.freeze({ 日: 'Sun', 月: 'Mon', 火: 'Tue', 水: 'Wed', 木: 'Thu', 金: 'Fri', 土: 'Sat' });

/** Y/MM/DD as the Chinese screens write dates. */
function zhDate(y, m, d) {
  return y + '/' + String(m).padStart(2, '0') + '/' + String(d).padStart(2, '0');
}

const DATE_WD = /^(\d{4})年(\d{1,2})月(\d{1,2})日（[日月火水木金土]）$/;
const DATE_DAY = /^(\d{4})年(\d{1,2})月(\d{1,2})日$/;
const DATE_MONTH = /^(\d{4})年(\d{1,2})月$/;
const DATE_EXPIRED = /^(\d{4})年(\d{1,2})月(\d{1,2})日（切れ）$/;

i18nRules('en', [
  [DATE_WD, (y, m, d) => obEnDate(y, m, d, true)],
  [DATE_DAY, (y, m, d) => obEnDate(y, m, d, false)],
  [DATE_MONTH, (y, m) => EN_MON[Number(m) - 1] + ' ' + y],
  [/^(\d{1,2})月$/, (m) => EN_MON[Number(m) - 1] || m + '月'],
  [DATE_EXPIRED, (y, m, d) => obEnDate(y, m, d, false) + ' (expired)'],
]);
i18nRules('zh', [
  [DATE_WD, zhDate],
  [DATE_DAY, zhDate],
  [DATE_MONTH, (y, m) => y + '年' + Number(m) + '月'],
  [DATE_EXPIRED, (y, m, d) => zhDate(y, m, d) + '（已过期）'],
]);
i18nRules('ko', [
  [DATE_EXPIRED, (y, m, d) => y + '. ' + Number(m) + '. ' + Number(d) + '. (만료)'],
  [DATE_WD, (y, m, d) => y + '. ' + Number(m) + '. ' + Number(d) + '.'],
  [DATE_DAY, (y, m, d) => y + '. ' + Number(m) + '. ' + Number(d) + '.'],
  [DATE_MONTH, (y, m) => y + '. ' + Number(m) + '월'],
]);
i18nRules('vi', [
  [DATE_EXPIRED, (y, m, d) => Number(d) + '/' + Number(m) + '/' + y + ' (hết hạn)'],
  [DATE_WD, (y, m, d) => Number(d) + '/' + Number(m) + '/' + y],
  [DATE_DAY, (y, m, d) => Number(d) + '/' + Number(m) + '/' + y],
  [DATE_MONTH, (y, m) => Number(m) + '/' + y],
]);

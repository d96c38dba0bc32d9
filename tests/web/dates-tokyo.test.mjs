// The date cases in Japan's zone (UTC+9: the local day differs from the UTC day
// every morning).
process.env.TZ = 'Asia/Tokyo';
const { dateTests } = await import('./dates-cases.mjs');
dateTests('Asia/Tokyo');

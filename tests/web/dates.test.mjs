// Date functions in the machine's time zone.
import { dateTests } from './dates-cases.mjs';

dateTests('local zone');

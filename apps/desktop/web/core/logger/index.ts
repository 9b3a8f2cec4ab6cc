export { createLogger, type Logger } from './createLogger'
export { getLogThreshold, setLogThreshold } from './logThreshold'
export type { LogLevel } from './logLevels'
export { addLogSecret, redactText, redactValue, secretQueryParameters } from './redact'

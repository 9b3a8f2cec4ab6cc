import { createLogger } from '../core/logger'

export const i18nLogger = createLogger('i18n')

export { checkForUpdate, downloadAndInstallUpdate, progressPercent, type UpdateCheckResult } from './updater'
export { UpdateNotice, updateCheckDelayMs } from './UpdateNotice'

export { dropSessionTokensAfterReload, isPageReload, pickTokenStorage } from './browserTokenStorage'
export { loadAuthStore } from './desktopTokenStorage'
export { getLogoutEpoch } from './logoutEpoch'
export { authKeys, authStoreFile, tokenKeys, type StoredTokenValues } from './tokenKeys'
export {
  clearTokens,
  getRefreshTokenTimeLeftMs,
  isExpired,
  isSessionRemembered,
  loadTokens,
  loadUser,
  saveRefreshedTokens,
  saveTokens,
  saveUser,
} from './tokenStorage'

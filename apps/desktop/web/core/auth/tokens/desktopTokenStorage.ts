import { z } from 'zod'
import {
  deleteSecret,
  getSecret,
  isSecretStorageUnavailable,
  loadKeyValueStore,
  setSecret,
  type KeyValueStore,
} from '../../host'
import type { User } from '../../records'
import {
  authKeys,
  authStoreFile,
  StoredTokenValues,
  tokenSecretName,
  userKey,
  type StoredTokenValues as Tokens,
} from './tokenKeys'
import { parseStoredUser } from './parseStoredUser'

// Tokens live in the system's secret store; "auth.json" keeps only the cached user.
// A sign-in that is not remembered, or a system without a secret store, keeps them in
// this window's memory for this run only.
let runTokens: Tokens | null = null
let runUser: string | null = null

/** Opens "auth.json" afresh, so each operation sees what any window wrote last. */
export function loadAuthStore(): Promise<KeyValueStore> {
  return loadKeyValueStore(authStoreFile, { autoSave: true })
}

async function ignoringMissingSecretStore(action: () => Promise<void>): Promise<boolean> {
  try {
    await action()
    return true
  } catch (error) {
    if (isSecretStorageUnavailable(error)) return false
    throw error
  }
}

export async function saveDesktopTokens(tokens: Tokens, remember: boolean): Promise<void> {
  if (remember) {
    const stored = await ignoringMissingSecretStore(() => setSecret(tokenSecretName, JSON.stringify(tokens)))
    runTokens = stored ? null : tokens
    return
  }
  runTokens = tokens
  // Tokens of an earlier remembered sign-in must not come back at the next start.
  await ignoringMissingSecretStore(() => deleteSecret(tokenSecretName))
}

async function readSecretTokens(): Promise<Tokens | null> {
  let text: string | null
  try {
    text = await getSecret(tokenSecretName)
  } catch (error) {
    if (isSecretStorageUnavailable(error)) return null
    throw error
  }
  if (!text) return null
  let value: unknown
  try {
    value = JSON.parse(text)
  } catch {
    return null
  }
  const tokens = StoredTokenValues.safeParse(value)
  return tokens.success ? tokens.data : null
}

export async function loadDesktopTokens(): Promise<Tokens | null> {
  return runTokens ?? readSecretTokens()
}

export async function saveDesktopUser(user: User, remember: boolean): Promise<void> {
  const text = JSON.stringify(user)
  const store = await loadAuthStore()
  if (remember) {
    runUser = null
    await store.set(userKey, text)
  } else {
    runUser = text
    await store.delete(userKey)
  }
  await store.save()
}

export async function loadDesktopUser(): Promise<User | null> {
  const text = runUser ?? (await (await loadAuthStore()).get(userKey, z.string()))
  return text ? parseStoredUser(text) : null
}

export function isDesktopSessionRemembered(): boolean {
  return runTokens === null
}

export async function clearDesktopTokens(): Promise<void> {
  runTokens = null
  runUser = null
  const failures: unknown[] = []
  try {
    await ignoringMissingSecretStore(() => deleteSecret(tokenSecretName))
  } catch (error) {
    failures.push(error)
  }
  try {
    const store = await loadAuthStore()
    for (const key of authKeys) await store.delete(key)
    await store.save()
  } catch (error) {
    failures.push(error)
  }
  if (failures.length > 0) throw failures[0]
}

import { z } from 'zod'
import {
  deleteSecret,
  getSecret,
  isSecretStorageUnavailable,
  loadKeyValueStore,
  replaceSecret,
  setSecret,
  type KeyValueStore,
} from '../../host'
import type { User } from '../../records'
import {
  authKeys,
  authStoreFile,
  runUserSecretName,
  StoredTokenValues,
  tokenSecretName,
  userKey,
  type StoredTokenValues as Tokens,
} from './tokenKeys'
import { parseStoredUser } from './parseStoredUser'

// The host keeps the tokens: in its memory for this run, where every window of the app (the
// pop-outs too) reads the newest, and for a remembered sign-in in the system's secret store
// as well. "auth.json" keeps a remembered sign-in's user; the host keeps the user of one that
// lasts for this run only, never on disk, as it keeps its tokens.

// Whether this window's last sign-in lasts beyond this run.
let remembered = false

/** Opens "auth.json" afresh, so each operation sees what any window wrote last. */
export function loadAuthStore(): Promise<KeyValueStore> {
  return loadKeyValueStore(authStoreFile, { autoSave: true })
}

async function ignoringMissingSecretStore(action: () => Promise<void>): Promise<void> {
  try {
    await action()
  } catch (error) {
    if (!isSecretStorageUnavailable(error)) throw error
  }
}

async function readSecret(name: string): Promise<string | null> {
  try {
    return await getSecret(name)
  } catch (error) {
    if (isSecretStorageUnavailable(error)) return null
    throw error
  }
}

/** A sign-in's tokens; remembered ones last only when the system's secret store takes them. */
export async function saveDesktopTokens(tokens: Tokens, remember: boolean): Promise<void> {
  remembered = await setSecret(tokenSecretName, JSON.stringify(tokens), remember)
}

/** Refreshed tokens, kept as the sign-in's were; false when the sign-in has ended meanwhile. */
export function saveRefreshedDesktopTokens(tokens: Tokens): Promise<boolean> {
  return replaceSecret(tokenSecretName, JSON.stringify(tokens))
}

export async function loadDesktopTokens(): Promise<Tokens | null> {
  const text = await readSecret(tokenSecretName)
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

/** Kept where the sign-in's tokens are: a user of a sign-in that lasts is written to "auth.json". */
export async function saveDesktopUser(user: User, remember: boolean): Promise<void> {
  const text = JSON.stringify(user)
  const store = await loadAuthStore()
  if (remember && remembered) {
    await ignoringMissingSecretStore(() => deleteSecret(runUserSecretName))
    await store.set(userKey, text)
  } else {
    await setSecret(runUserSecretName, text, false)
    await store.delete(userKey)
  }
  await store.save()
}

export async function loadDesktopUser(): Promise<User | null> {
  const text = (await readSecret(runUserSecretName)) ?? (await (await loadAuthStore()).get(userKey, z.string()))
  return text ? parseStoredUser(text) : null
}

export function isDesktopSessionRemembered(): boolean {
  return remembered
}

export async function clearDesktopTokens(): Promise<void> {
  remembered = false
  const failures: unknown[] = []
  for (const name of [tokenSecretName, runUserSecretName]) {
    try {
      await ignoringMissingSecretStore(() => deleteSecret(name))
    } catch (error) {
      failures.push(error)
    }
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

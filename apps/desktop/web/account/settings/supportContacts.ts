// The maker's support contacts: settings of the build, with these defaults.
import { readBuildSetting } from '../../core/config'

export interface SocialProfileLink {
  name: 'LinkedIn' | 'Twitter' | 'Instagram' | 'YouTube'
  href: string
}

export interface SupportContacts {
  supportEmail: string
  /** As shown, with its plus sign and hyphens. */
  supportPhone: string
  contactPageUrl: string
  socialProfileLinks: readonly SocialProfileLink[]
}

type Env = Parameters<typeof readBuildSetting>[1]

function setting(name: string, fallback: string, env?: Env): string {
  const value = readBuildSetting(name, env)
  return value === undefined || value === '' ? fallback : value
}

export function readSupportContacts(env?: Env): SupportContacts {
  return {
    supportEmail: setting('VITE_SUPPORT_EMAIL', 'support@talvane.example', env),
    supportPhone: setting('VITE_SUPPORT_PHONE', '+1-902-555-0147', env),
    contactPageUrl: setting('VITE_CONTACT_PAGE_URL', 'https://talvane.example/contact', env),
    socialProfileLinks: [
      { name: 'LinkedIn', href: setting('VITE_SOCIAL_LINKEDIN_URL', 'https://talvane.example/linkedin', env) },
      { name: 'Twitter', href: setting('VITE_SOCIAL_TWITTER_URL', 'https://talvane.example/twitter', env) },
      { name: 'Instagram', href: setting('VITE_SOCIAL_INSTAGRAM_URL', 'https://talvane.example/instagram', env) },
      { name: 'YouTube', href: setting('VITE_SOCIAL_YOUTUBE_URL', 'https://talvane.example/youtube', env) },
    ],
  }
}

export const supportContacts = readSupportContacts()

/** The address a telephone link dials: the plus sign and the digits only. */
export function telephoneHref(phone: string): string {
  return `tel:${phone.replace(/[^+\d]/g, '')}`
}

// Logos in a 24 by 24 box, filled with the text colour; holes by the even-odd rule.
export const socialIconPaths: Record<SocialProfileLink['name'], string> = {
  LinkedIn:
    'M4 2h16a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H4a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zM7 5.5a1.5 1.5 0 1 0 0 3a1.5 1.5 0 1 0 0-3zM5.5 10h3v8.5h-3zM10.5 10h2.9v1.3c.5-.9 1.6-1.5 2.9-1.5 2.3 0 3.2 1.4 3.2 3.9v4.8h-3v-4.3c0-1.1-.3-1.9-1.4-1.9s-1.6.8-1.6 1.9v4.3h-3z',
  Twitter: 'M3 3h5l4.5 6.2L17.7 3H21l-7 8.1L21.5 21h-5l-4.9-6.6L6 21H2.7l7.4-8.5z',
  Instagram:
    'M7 2h10a5 5 0 0 1 5 5v10a5 5 0 0 1-5 5H7a5 5 0 0 1-5-5V7a5 5 0 0 1 5-5zM7 4a3 3 0 0 0-3 3v10a3 3 0 0 0 3 3h10a3 3 0 0 0 3-3V7a3 3 0 0 0-3-3zM12 7a5 5 0 1 1 0 10a5 5 0 1 1 0-10zM12 9a3 3 0 1 0 0 6a3 3 0 1 0 0-6zM17.5 5.5a1 1 0 1 1 0 2a1 1 0 1 1 0-2z',
  YouTube: 'M2 8a3 3 0 0 1 3-3h14a3 3 0 0 1 3 3v8a3 3 0 0 1-3 3H5a3 3 0 0 1-3-3zM10 9v6l5-3z',
}

// Addresses of the service's maker shown in the consent line, and the flag images of the country list.
// The flags ship with the app (files of our own build), so the page works offline and tells no one it opened.
import caFlag from 'flag-icons/flags/4x3/ca.svg'
import gbFlag from 'flag-icons/flags/4x3/gb.svg'
import usFlag from 'flag-icons/flags/4x3/us.svg'

export const privacyPolicyUrl = 'https://talvane.example/privacy'
export const termsUrl = 'https://talvane.example/terms'

export interface SignUpCountry {
  name: string
  code: string
  flagUrl: string
}

export const signUpCountries: readonly SignUpCountry[] = [
  { name: 'Canada', code: 'CA', flagUrl: caFlag },
  { name: 'United Kingdom', code: 'GB', flagUrl: gbFlag },
  { name: 'United States', code: 'US', flagUrl: usFlag },
  { name: 'Other', code: 'OTHER', flagUrl: '' },
]
